// Renders every gallery page offscreen in English and in Arabic (right to
// left) to <out>/<page>_<code>.png, phone-sized, and each screen also at the
// window's default size to <out>/<page>_1280x720_<code>.png. Exits non-zero
// when any page fails. With --accessibility it reads each screen at the
// window's size through QAccessible instead, in both languages, prints per
// screen how many of its actionable widgets have a role and a name, and
// exits non-zero on any fault.
//   gallery [--out DIR] [--page NAME]... [--accessibility]

#include <algorithm>
#include <chrono>
#include <clocale>
#include <functional>
#include <cstdio>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QImage>
#include <QStringList>
#include <QWidget>

#include "core/design_system/app_theme.h"
#include "core/widgets/image_cache.h"
#include "accessibility_audit.h"
#include "gallery.h"
#include "screen_host.h"
#include "generated/l10n/app_localizations.h"
#include "sample_images.h"
#include "state/clock_animation_driver.h"
#include "state/clock_provider.h"
#include "state/container.h"

namespace {

using namespace std::chrono_literals;

constexpr int pageWidth = 390;
// A page is pictured as it stands this long after it was shown: past the
// navigator's fades and the short animations, as a person would see it.
constexpr std::chrono::milliseconds shownFor = 400ms;
constexpr std::chrono::milliseconds afterRefit = 50ms;
// Only a guard against a picture server that never answers (or a page
// that never settles).
constexpr std::chrono::seconds imageLimit = 120s;

constexpr std::chrono::milliseconds frame = 16ms;

// Waits for every picture the page asked for, on the event loop and not on
// the clock.
bool imagesArrived(const std::function<bool()> &loading) {
    const QDeadlineTimer deadline(imageLimit);
    while (loading()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

// Time stands still for the page: its timers, fades and animations move only
// as far as the gallery advances its clock, a frame at a time with the event
// loop's turns in between as on a screen, so that what a frame starts (a
// dialog opened after a layout, its fade) runs in the next. A picture thus
// never depends on how busy the machine is.
bool advance(state::FakeClock &clock, const std::function<bool()> &images, std::chrono::milliseconds by) {
    state::ClockAnimationDriver::takeInStartedAnimations();
    if (!imagesArrived(images)) return false;
    for (std::chrono::milliseconds done{0}; done < by; done += frame) {
        clock.advance(std::min(frame, by - done));
        state::ClockAnimationDriver::takeInStartedAnimations();
    }
    return imagesArrived(images);
}

// Phone-sized (no window: the narrow width and the page's own height), or a
// window of the given size.
// `inspect`, when given, reads the page as it stands before the picture.
QImage render(const gallery::Page &page, const QString &code, std::optional<QSize> window,
              const std::function<void(QWidget *)> &inspect = {}) {
    AppLocalizations::load(code);
    // As the app sets its language: the default locale (which rows built
    // before they are placed read) and, with Qt's Arabic texts, the
    // application's direction, which painters start from.
    const bool arabic = code == QLatin1String("ar");
    QLocale::setDefault(QLocale(arabic ? QLocale::Arabic : QLocale::English));
    QGuiApplication::setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
    auto clock = std::make_shared<state::FakeClock>();
    const state::ClockAnimationDriver animations(clock);
    state::Container container({state::clockProvider.overrideWithValue(std::shared_ptr<state::Clock>(clock)),
                                gallery::picturesOnRealTime()});
    const std::shared_ptr<ImageCache> images = container.read(imageCacheProvider);
    std::unique_ptr<QWidget> widget(page.build(container, code));
    if (!widget) return {};
    widget->setAttribute(Qt::WA_DontShowOnScreen);
    widget->setLayoutDirection(code == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight);
    widget->setLocale(QLocale(arabic ? QLocale::Arabic : QLocale::English));
    // A page's own minimum (a phone's height) is for the narrow picture; in
    // the window only what its layout needs can make it larger.
    if (window) widget->setMinimumSize(0, 0);
    const int width = window ? window->width() : qMax(pageWidth, widget->minimumWidth());
    auto fit = [&] {
        if (window) {
            widget->resize(*window);
            return;
        }
        const int height = widget->hasHeightForWidth() ? widget->heightForWidth(width) : widget->sizeHint().height();
        widget->resize(width, qMax(height, widget->minimumHeight()));
    };
    fit();
    widget->show();
    if (page.settled) {
        const QDeadlineTimer deadline(imageLimit);
        while (!page.settled(widget.get())) {
            if (deadline.hasExpired()) return {};
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
    }
    // A host with a container of its own has its own pictures too.
    const auto *host = dynamic_cast<const gallery::ScreenHost *>(widget.get());
    const std::function<bool()> loading = [&] { return images->loading() || (host && host->picturesLoading()); };
    if (!advance(*clock, loading, shownFor)) return {};
    fit();
    if (!advance(*clock, loading, afterRefit)) return {};
    if (inspect) inspect(widget.get());
    return widget->grab().toImage();
}

int auditPages(const QStringList &only) {
    int faults = 0;
    int read = 0;
    for (const gallery::Page &page : gallery::pages()) {
        if (page.shape != gallery::Shape::screen || (!only.isEmpty() && !only.contains(page.name))) continue;
        for (const QString &code : {QStringLiteral("en"), QStringLiteral("ar")}) {
            gallery::AccessibilityAudit audit;
            const QImage image = render(page, code, QSize(gallery::kWindowWidth, gallery::kWindowHeight),
                                        [&audit](QWidget *window) { audit = gallery::auditAccessibility(window); });
            if (image.isNull()) {
                std::fprintf(stderr, "gallery: %s (%s) did not render\n", qPrintable(page.name), qPrintable(code));
                ++faults;
                continue;
            }
            ++read;
            std::printf("%s %s: %d actionable, %d with a role, %d with a name\n", qPrintable(page.name),
                        qPrintable(code), audit.actionable, audit.withRole, audit.withName);
            for (const QString &fault : audit.faults)
                std::printf("  fault: %s\n", qPrintable(fault));
            faults += int(audit.faults.size());
        }
    }
    gallery::stopSampleImages();
    if (read == 0) {
        std::fprintf(stderr, "gallery: no screen matched\n");
        return 1;
    }
    return faults == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // As the host does: the video player's numbers.
    std::setlocale(LC_NUMERIC, "C");
    QString out = QStringLiteral(NORVELANTA_GALLERY_DIR);
    QStringList only;
    bool accessibility = false;
    const QStringList arguments = app.arguments();
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--out") && i + 1 < arguments.size())
            out = arguments[++i];
        else if (arguments[i] == QLatin1String("--page") && i + 1 < arguments.size())
            only << arguments[++i];
        else if (arguments[i] == QLatin1String("--accessibility"))
            accessibility = true;
        else {
            std::fprintf(stderr, "usage: gallery [--out DIR] [--page NAME]... [--accessibility]\n");
            return 2;
        }
    }
    AppTheme::apply(app);
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "gallery: cannot create %s\n", qPrintable(out));
        return 1;
    }
    int failures = 0;
    int rendered = 0;
    if (accessibility) return auditPages(only);
    for (const gallery::Page &page : gallery::pages()) {
        if (!only.isEmpty() && !only.contains(page.name)) continue;
        std::vector<std::pair<std::optional<QSize>, QString>> sizes{{std::nullopt, QString()}};
        if (page.shape == gallery::Shape::screen) {
            std::vector<QSize> windows{QSize(gallery::kWindowWidth, gallery::kWindowHeight)};
            windows.insert(windows.end(), page.moreWindowSizes.begin(), page.moreWindowSizes.end());
            for (const QSize &window : windows)
                sizes.emplace_back(window, QStringLiteral("_%1x%2").arg(window.width()).arg(window.height()));
        }
        for (const auto &[size, suffix] : sizes) {
            for (const QString &code : {QStringLiteral("en"), QStringLiteral("ar")}) {
                const QImage image = render(page, code, size);
                const QString file = QDir(out).filePath(QStringLiteral("%1%2_%3.png").arg(page.name, suffix, code));
                if (image.isNull() || image.width() == 0 || image.height() == 0 || !image.save(file)) {
                    std::fprintf(stderr, "gallery: %s%s (%s) did not render\n", qPrintable(page.name),
                                 qPrintable(suffix), qPrintable(code));
                    ++failures;
                    continue;
                }
                ++rendered;
                std::printf("%s\n", qPrintable(file));
            }
        }
    }
    gallery::stopSampleImages();
    if (rendered == 0 && failures == 0) {
        std::fprintf(stderr, "gallery: no page matched\n");
        return 1;
    }
    return failures == 0 ? 0 : 1;
}
