/*
 * Carries out the page's rules in the engine's callbacks. Every main-frame navigation is checked
 * against m_site in acceptNavigationRequest, and a window the learner opens returns there through
 * openIn. Both ways off the site end in sendOutside, whose budget limits leftSite. Dialog and
 * console callbacks cut the page's text with pageTextCut. All rates count on now(): the injected
 * clock, or else the timer started in the constructor.
 */
#include "modules/web/meeting_web_page.h"

#include <QWebEngineNewWindowRequest>

#include "core/utils/log_line.h"
#include "core/utils/logger.h"
#include "core/utils/web_link.h"
#include "core/utils/web_site.h"

namespace {

// At most `limit` characters of a page's text, never half a character.
QString pageTextCut(const QString &text, qsizetype limit) {
    // With limit 3 and "ab" followed by a surrogate pair, left(3) ends on the pair's high half,
    // which is chopped, giving "ab…". The ellipsis comes on top of the cut, so the result is at
    // most limit + 1 units.
    if (text.size() <= limit) return text;
    QString cut = text.left(limit);
    if (cut.back().isHighSurrogate()) cut.chop(1);
    return cut + u'…';
}

} // namespace

MeetingWebPage::MeetingWebPage(QWebEngineProfile *profile, QObject *parent) : QWebEnginePage(profile, parent) {
    m_clock.start();
    connect(this, &QWebEnginePage::featurePermissionRequested, this, &MeetingWebPage::onFeatureRequested);
    connect(this, &QWebEnginePage::newWindowRequested, this, &MeetingWebPage::onNewWindowRequested);
    // A new document may show its own first few dialogs.
    connect(this, &QWebEnginePage::loadStarted, this, [this] { m_dialogs = 0; });
    // Any finished load, even a failed one, fixes the site, so later redirects are checked against
    // it.
    connect(this, &QWebEnginePage::loadFinished, this, [this] { m_siteSettled = true; });
}

void MeetingWebPage::open(const QUrl &link) {
    m_site = link;
    m_siteSettled = false;
    load(link);
}

bool MeetingWebPage::isMediaCapture(Feature feature) {
    return feature == MediaAudioCapture || feature == MediaVideoCapture || feature == MediaAudioVideoCapture;
}

qint64 MeetingWebPage::now() const {
    return m_now ? m_now() : m_clock.elapsed();
}

bool MeetingWebPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) {
    if (!isMainFrame) return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    if (!isWebLink(url)) {
        Logger::e(QStringLiteral("The meeting page may not open ") + url.scheme() + QStringLiteral(": addresses"));
        return false;
    }
    // Until then a redirect moves the site instead of being checked. A link to one host that
    // redirects to another makes the second host the meeting's site.
    if (type == NavigationTypeRedirect && !m_siteSettled) {
        m_site = url;
    } else if (!sameWebSite(m_site, url)) {
        // A redirect keeps the cause of the navigation it follows.
        const bool learner = type == NavigationTypeRedirect ? m_learnerNavigating : followsLearnerInput(type);
        if (learner) {
            sendOutside(url);
        } else {
            Logger::e(QStringLiteral("The meeting page may not leave the meeting's site by itself"));
        }
        return false;
    }
    // Only a navigation let through records its cause. A redirect keeps the cause of the
    // navigation it continues.
    if (type != NavigationTypeRedirect) m_learnerNavigating = followsLearnerInput(type);
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}

bool MeetingWebPage::followsLearnerInput(NavigationType type) const {
    // With no input noted yet, no navigation counts as the learner's.
    return type == NavigationTypeLinkClicked && m_lastInput && now() - *m_lastInput <= kLearnerInputWindowMs;
}

void MeetingWebPage::sendOutside(const QUrl &address) {
    // A refused address is dropped, not kept for later.
    if (!m_outside.take(now())) {
        Logger::e(QStringLiteral("The meeting page asks to open other sites too often; this one is not opened"));
        return;
    }
    emit leftSite(address);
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
    const QUrl address = request.requestedUrl();
    // A non-web address, or one on the site, opens here, so acceptNavigationRequest decides
    // whether it loads.
    if (isWebLink(address) && !sameWebSite(m_site, address)) {
        sendOutside(address);
        return;
    }
    // Opened in this page: its address goes through the same check as any
    // other navigation.
    request.openIn(this);
}

void MeetingWebPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &message, int lineNumber,
                                              const QString &sourceId) {
    if (!m_console.take(now())) return;
    if (const qint64 skipped = m_console.takeRefused(); skipped > 0)
        Logger::i(QStringLiteral("Meeting page console: %1 messages not logged").arg(skipped));
    // The page's words, never the app's: marked, and kept to their line.
    Logger::i(QStringLiteral("Meeting page console (%1:%2): %3")
                  .arg(oneLogLine(pageTextCut(sourceId, kConsoleTextLimit)), QString::number(lineNumber),
                       oneLogLine(pageTextCut(message, kConsoleTextLimit))));
}

void MeetingWebPage::showDialog(const QString &message) {
    // The count goes one past kShownDialogs so the note is logged once per document. With 3 shown,
    // the fourth dialog logs it and makes the count 4, and later dialogs return at once.
    if (m_dialogs >= kShownDialogs) {
        if (m_dialogs == kShownDialogs) {
            ++m_dialogs;
            Logger::i(QStringLiteral("The meeting page's further dialogs are not shown"));
        }
        return;
    }
    ++m_dialogs;
    emit pageSaid(pageTextCut(message, kDialogTextLimit));
}

void MeetingWebPage::javaScriptAlert(const QUrl &, const QString &message) {
    showDialog(message);
}

bool MeetingWebPage::javaScriptConfirm(const QUrl &, const QString &message) {
    showDialog(message);
    return false;
}

bool MeetingWebPage::javaScriptPrompt(const QUrl &, const QString &message, const QString &, QString *) {
    showDialog(message);
    return false;
}

void MeetingWebPage::onFeatureRequested(const QUrl &origin, Feature feature) {
    if (isMediaCapture(feature)) {
        emit mediaRequested(origin, feature);
        return;
    }
    setFeaturePermission(origin, feature, PermissionDeniedByUser);
}
