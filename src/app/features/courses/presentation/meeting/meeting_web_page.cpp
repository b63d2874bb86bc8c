/*
 * Guards a meeting page. Main-frame navigations to anything but a web address are refused and
 * logged, and new windows reuse this same page so they meet the same check. Feature requests are
 * split in two: camera or microphone requests go on as mediaRequested, and every other feature is
 * denied straight away.
 */
#include "features/courses/presentation/meeting/meeting_web_page.h"

#include "core/utils/logger.h"
#include "core/utils/web_link.h"

MeetingWebPage::MeetingWebPage(QWebEngineProfile *profile, QObject *parent) : QWebEnginePage(profile, parent) {
    connect(this, &QWebEnginePage::featurePermissionRequested, this, &MeetingWebPage::onFeatureRequested);
}

bool MeetingWebPage::isMediaCapture(Feature feature) {
    return feature == MediaAudioCapture || feature == MediaVideoCapture || feature == MediaAudioVideoCapture;
}

bool MeetingWebPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) {
    // Subframes are not checked here; only the top-level page is held to web links.
    if (isMainFrame && !isWebLink(url)) {
        Logger::e(QStringLiteral("The meeting page may not open ") + url.scheme() + QStringLiteral(": addresses"));
        return false;
    }
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}

QWebEnginePage *MeetingWebPage::createWindow(WebWindowType) {
    // The new window's address is then loaded into this page, so it goes
    // through the same check as any other navigation.
    return this;
}

void MeetingWebPage::onFeatureRequested(const QUrl &origin, Feature feature) {
    if (isMediaCapture(feature)) {
        emit mediaRequested(origin, feature);
        return;
    }
    setFeaturePermission(origin, feature, PermissionDeniedByUser);
}
