// Renders every gallery page offscreen in English and in Arabic (right to
// left) to <out>/<page>_<code>.png. Exits non-zero when any page fails.
//   gallery [--out DIR] [--page NAME]...

#include <cstdio>
#include <memory>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include "core/design_system/app_theme.h"
#include "gallery.h"
#include "generated/l10n/app_localizations.h"
#include "sample_images.h"
#include "state/container.h"

namespace {

constexpr int pageWidth = 390;

// Lets queued work (layouts, loopback image replies) finish.
void settle(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

QImage render(const gallery::Page &page, const QString &code) {
    AppLocalizations::load(code);
    state::Container container;
    std::unique_ptr<QWidget> widget(page.build(container, code));
    if (!widget) return {};
    widget->setAttribute(Qt::WA_DontShowOnScreen);
    widget->setLayoutDirection(code == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight);
    widget->setLocale(QLocale(code));
    const int width = qMax(pageWidth, widget->minimumWidth());
    auto fit = [&] {
        const int height = widget->hasHeightForWidth() ? widget->heightForWidth(width) : widget->sizeHint().height();
        widget->resize(width, qMax(height, widget->minimumHeight()));
    };
    fit();
    widget->show();
    settle(400);
    fit();
    settle(50);
    return widget->grab().toImage();
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString out = QStringLiteral(NORVELANTA_GALLERY_DIR);
    QStringList only;
    const QStringList arguments = app.arguments();
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--out") && i + 1 < arguments.size())
            out = arguments[++i];
        else if (arguments[i] == QLatin1String("--page") && i + 1 < arguments.size())
            only << arguments[++i];
        else {
            std::fprintf(stderr, "usage: gallery [--out DIR] [--page NAME]...\n");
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
    for (const gallery::Page &page : gallery::pages()) {
        if (!only.isEmpty() && !only.contains(page.name)) continue;
        for (const QString &code : {QStringLiteral("en"), QStringLiteral("ar")}) {
            const QImage image = render(page, code);
            const QString file = QDir(out).filePath(QStringLiteral("%1_%2.png").arg(page.name, code));
            if (image.isNull() || image.width() == 0 || image.height() == 0 || !image.save(file)) {
                std::fprintf(stderr, "gallery: %s (%s) did not render\n", qPrintable(page.name), qPrintable(code));
                ++failures;
                continue;
            }
            ++rendered;
            std::printf("%s\n", qPrintable(file));
        }
    }
    gallery::stopSampleImages();
    if (rendered == 0 && failures == 0) {
        std::fprintf(stderr, "gallery: no page matched\n");
        return 1;
    }
    return failures == 0 ? 0 : 1;
}
