/*
 * Keeps the window's position, client size and maximised state in a small JSON object file and
 * fits them back onto the screens at the next start. Loading accepts only a regular file of
 * bounded size holding five fields of the right kinds, with whole numbers inside a fixed range.
 * Saving creates the folder with owner-only rights and writes through QSaveFile. fittedInto picks
 * the screen with the largest shared area, then grows the size to the minimum, shrinks it to that
 * screen and clamps the origin so the whole window lies on it.
 */
#include "host/window_placement.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

namespace host {

namespace {

// Every coordinate and size read stays within ±100000, so int conversions and the sums in
// fittedInto stay in range.
constexpr int kLargestSide = 100000;

std::optional<int> whole(const QJsonObject &object, const char *key) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isDouble()) return std::nullopt;
    const double number = value.toDouble();
    if (number != double(qint64(number)) || number < -kLargestSide || number > kLargestSide) return std::nullopt;
    return int(number);
}

// qint64 because two sides of 100000 give 10^10, past int's range.
qint64 overlap(const QRect &a, const QRect &b) {
    const QRect both = a.intersected(b);
    return both.isEmpty() ? 0 : qint64(both.width()) * both.height();
}

} // namespace

QString WindowPlacement::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           QStringLiteral("/window_placement.json");
}

std::optional<WindowPlacement> WindowPlacement::load(const QString &path) {
    const QFileInfo info(path);
    // The size is checked from the file's metadata before anything is read.
    if (!info.exists() || !info.isFile() || info.size() > kMaxFileBytes) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // One byte more than the limit is read, so a file that grew after the size check is still
    // refused.
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    if (bytes.size() > kMaxFileBytes) return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject()) return std::nullopt;
    const QJsonObject object = document.object();
    const auto x = whole(object, "x");
    const auto y = whole(object, "y");
    const auto width = whole(object, "width");
    const auto height = whole(object, "height");
    const QJsonValue maximized = object.value(QLatin1String("maximized"));
    // Width and height must be positive; x and y may be negative, down to -kLargestSide.
    if (!x || !y || !width || !height || *width <= 0 || *height <= 0 || !maximized.isBool()) return std::nullopt;
    return WindowPlacement{QPoint(*x, *y), QSize(*width, *height), maximized.toBool()};
}

bool WindowPlacement::save(const QString &path) const {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) return false;
    // The result is not checked: save goes on where the rights cannot be set.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QJsonObject object{{QStringLiteral("x"), origin.x()},
                             {QStringLiteral("y"), origin.y()},
                             {QStringLiteral("width"), size.width()},
                             {QStringLiteral("height"), size.height()},
                             {QStringLiteral("maximized"), maximized}};
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // Owner read and write only (0600).
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QJsonDocument(object).toJson(QJsonDocument::Compact));
    return file.commit();
}

WindowPlacement WindowPlacement::fittedInto(const QList<QRect> &screens, QSize minimum) const {
    if (screens.isEmpty()) return *this;
    const QRect wanted(origin, size);
    // Starts on the first screen with a best of 0, so a window that overlaps no screen lands on
    // the first, and a tie keeps the earlier screen (strict >).
    const QRect *screen = &screens.front();
    qint64 best = 0;
    for (const QRect &candidate : screens) {
        const qint64 shared = overlap(wanted, candidate);
        if (shared > best) {
            best = shared;
            screen = &candidate;
        }
    }
    WindowPlacement fitted = *this;
    // Example: size 800x600 with minimum 1024x768 on a 1280x720 screen grows to 1024x768, then
    // shrinks to 1024x720.
    fitted.size = size.expandedTo(minimum).boundedTo(screen->size());
    // boundedTo keeps the width at most the screen's, so the clamp's upper bound is never below
    // left. Example: left 0, width 1920, window 1024 wide at x 1500 gives x 896.
    fitted.origin.setX(std::clamp(origin.x(), screen->left(), screen->left() + screen->width() - fitted.size.width()));
    fitted.origin.setY(std::clamp(origin.y(), screen->top(), screen->top() + screen->height() - fitted.size.height()));
    return fitted;
}

} // namespace host
