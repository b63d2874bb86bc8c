#include "modules/web/meeting_web_page.h"

#include <QWebEngineNewWindowRequest>

#include "core/utils/log_line.h"
#include "core/utils/logger.h"
#include "core/utils/web_link.h"

MeetingWebPage::MeetingWebPage(QWebEngineProfile *profile, QObject *parent) : QWebEnginePage(profile, parent) {
    connect(this, &QWebEnginePage::featurePermissionRequested, this, &MeetingWebPage::onFeatureRequested);
    connect(this, &QWebEnginePage::newWindowRequested, this, &MeetingWebPage::onNewWindowRequested);
}

bool MeetingWebPage::isMediaCapture(Feature feature) {
    return feature == MediaAudioCapture || feature == MediaVideoCapture || feature == MediaAudioVideoCapture;
}

bool MeetingWebPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) {
    if (isMainFrame && !isWebLink(url)) {
        Logger::e(QStringLiteral("The meeting page may not open ") + url.scheme() + QStringLiteral(": addresses"));
        return false;
    }
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}

QWebEnginePage *MeetingWebPage::createWindow(WebWindowType) {
    // No page from here: the engine then announces the request, which tells
    // whether the learner asked for the window (newWindowRequested comes
    // only when createWindow gives none).
    return nullptr;
}

void MeetingWebPage::onNewWindowRequested(QWebEngineNewWindowRequest &request) {
    if (!request.isUserInitiated()) {
        Logger::e(QStringLiteral("The meeting page may not open a window by itself"));
        return;
    }
    // Opened in this page: its address goes through the same check as any
    // other navigation.
    request.openIn(this);
}

void MeetingWebPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &message, int lineNumber,
                                              const QString &sourceId) {
    // The page's words, never the app's: marked, and kept to their line.
    Logger::i(QStringLiteral("Meeting page console (%1:%2): %3")
                  .arg(oneLogLine(sourceId), QString::number(lineNumber), oneLogLine(message)));
}

void MeetingWebPage::onFeatureRequested(const QUrl &origin, Feature feature) {
    if (isMediaCapture(feature)) {
        emit mediaRequested(origin, feature);
        return;
    }
    setFeaturePermission(origin, feature, PermissionDeniedByUser);
}
