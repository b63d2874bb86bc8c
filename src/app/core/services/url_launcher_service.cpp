/*
 * Opens links outside the app through the desktop's default URL handling. launch() lets through
 * only parsed web links. launchWhatsApp() asks xdg-mime whether a whatsapp: handler exists and
 * opens either the app link or the web page.
 */
#include "core/services/url_launcher_service.h"

#include <memory>

#include <QDesktopServices>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

#include <qcoro/qcoroprocess.h>

#include "core/utils/web_link.h"
#include "core/services/device_services_config.h"
#include "core/utils/logger.h"

namespace {

// Everything but letters, digits and "-._~" is encoded: the phone is one
// query value and one path segment, whatever it holds.
QString encodedPhone(const QString &phone) {
    // Example: "+49 151 2" becomes "%2B49%20151%202", so a plus or a space cannot split the query
    // value or the path.
    return QString::fromLatin1(QUrl::toPercentEncoding(phone));
}

void open(const QUrl &url) {
    // Turns a refusal by the desktop into a UrlLaunchError for the caller.
    if (!QDesktopServices::openUrl(url)) throw UrlLaunchError("could not open " + url.toString().toStdString());
}

} // namespace

QCoro::Task<void> UrlLauncherService::launch(QString url) {
    const QUrl parsed(url, QUrl::StrictMode);
    // Strict mode rejects characters that tolerant parsing would repair, so such a URL throws
    // instead of being opened.
    if (!parsed.isValid()) throw UrlLaunchError("malformed URL: " + parsed.errorString().toStdString());
    // Links come from the backend: only web pages are opened.
    if (!isWebLink(parsed)) {
        Logger::e(QStringLiteral("Could not launch ") + url);
        // Returns normally: a non-web link is dropped and is not reported to the caller as an
        // error.
        co_return;
    }
    open(parsed);
}

QCoro::Task<void> UrlLauncherService::launchWhatsApp(QString phone) {
    const bool appHandler = co_await hasSchemeHandler(QStringLiteral("whatsapp"));
    if (appHandler) {
        // A refusal here throws, unlike the web fallback below.
        open(QUrl(whatsAppAppLink(phone), QUrl::StrictMode));
        co_return;
    }
    // Opened without asking first; the outcome is not looked at.
    (void)QDesktopServices::openUrl(QUrl(whatsAppWebLink(phone), QUrl::StrictMode));
}

QString UrlLauncherService::whatsAppAppLink(const QString &phone) {
    return QStringLiteral("whatsapp://send?phone=") + encodedPhone(phone) + QStringLiteral("&text=");
}

QString UrlLauncherService::whatsAppWebLink(const QString &phone) {
    return QStringLiteral("https://") + DeviceServicesConfig::whatsAppHost() + QLatin1Char('/') + encodedPhone(phone) +
           QStringLiteral("/?text=");
}

QCoro::Task<bool> UrlLauncherService::hasSchemeHandler(QString scheme) {
    static const QRegularExpression plainScheme(QStringLiteral("^[a-z][a-z0-9+.-]*$"));
    // Only plain lowercase schemes pass, so the scheme cannot change the meaning of the single
    // xdg-mime argument it is joined into.
    if (!plainScheme.match(scheme).hasMatch()) co_return false;
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (program.isEmpty()) co_return false;

    // The process belongs to the coroutine frame and is destroyed when the task ends, on every
    // return path.
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::SeparateChannels);
    auto coro = qCoro(*process);
    const QStringList arguments{QString::fromLatin1("query"), QString::fromLatin1("default"),
                                QString::fromLatin1("x-scheme-handler/") + scheme};
    const bool started = co_await coro.start(program, arguments);
    if (!started) co_return false;
    const bool finished = co_await coro.waitForFinished(std::chrono::seconds(5));
    if (!finished) {
        // A query that has not finished after five seconds counts as no handler. It is killed and
        // given a moment to end before the QProcess is destroyed.
        process->kill();
        (void)co_await coro.waitForFinished(std::chrono::seconds(1));
        co_return false;
    }
    if (process->exitStatus() != QProcess::NormalExit || process->exitCode() != 0) co_return false;
    // xdg-mime prints the handler's desktop file name, so empty output means none is set.
    co_return !process->readAllStandardOutput().trimmed().isEmpty();
}
