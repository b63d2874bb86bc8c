#pragma once

#include <functional>
#include <optional>

#include <QElapsedTimer>
#include <QUrl>
#include <QWebEnginePage>

#include "core/utils/rate_budget.h"

class QWebEngineNewWindowRequest;
class QWebEngineProfile;

// The page of a meeting. Its main frame goes only to web addresses (http or
// https with a host) on the meeting's site: the site of its link, or of
// where the link's own redirects lead before the first page is in. A link
// the learner follows off that site (one that comes right after their click
// or key on the page: the engine tells a script's navigation from a click on
// a link no better) is handed on as leftSite, for the desktop's browser, a
// few at a time; anything else that would leave it is refused. Frames inside the page are the
// meeting service's own. A window that the learner opens (a click or a key
// on the page) opens here, in the same view, or goes the same way off the
// site; one that a script opens by itself is refused, so a page cannot
// replace the meeting unasked.
//
// The page's alerts, questions and prompts never show a dialog, which would
// hold the learner (a page can ask one after another for ever): each is
// answered at once (a question and a prompt as cancelled), and the first few
// of a document are handed on as pageSaid for the screen to show in the
// page's area. Camera and microphone requests are handed on as
// mediaRequested for the learner to answer; every other feature is refused
// at once. What the page writes to its console goes to the app's log
// (debug builds only), one marked line per message, at a bounded rate: the
// lines over it are counted in the next one that is written.
class MeetingWebPage final : public QWebEnginePage {
    Q_OBJECT

public:
    // Alerts, questions and prompts of one document that are shown.
    static constexpr int kShownDialogs = 3;
    // What is shown or logged of one dialog's or console message's text.
    static constexpr qsizetype kDialogTextLimit = 500;
    static constexpr qsizetype kConsoleTextLimit = 2000;
    // Console lines: this many at once, then this many a second.
    static constexpr int kConsoleBurst = 100;
    static constexpr double kConsolePerSecond = 20;
    // Links off the site: this many at once, then one every five seconds.
    static constexpr int kOutsideBurst = 3;
    static constexpr double kOutsidePerSecond = 0.2;
    // How soon after the learner's press or key a navigation counts as theirs.
    static constexpr qint64 kLearnerInputWindowMs = 2000;

    MeetingWebPage(QWebEngineProfile *profile, QObject *parent = nullptr);

    // Loads the meeting at `link`, whose site the page then keeps to.
    void open(const QUrl &link);
    // The meeting's site, as one of its addresses.
    QUrl site() const { return m_site; }

    // The learner pressed a button or a key on the page's view.
    void noteLearnerInput() { m_lastInput = now(); }

    // The steady milliseconds the rates are counted in; tests stop them.
    void setTimeSource(std::function<qint64()> milliseconds) { m_now = std::move(milliseconds); }

    // Whether `feature` is one the learner is asked about.
    static bool isMediaCapture(Feature feature);

signals:
    void mediaRequested(const QUrl &origin, QWebEnginePage::Feature feature);
    void pageSaid(const QString &message);
    void leftSite(const QUrl &address);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int lineNumber,
                                  const QString &sourceId) override;
    void javaScriptAlert(const QUrl &securityOrigin, const QString &message) override;
    bool javaScriptConfirm(const QUrl &securityOrigin, const QString &message) override;
    bool javaScriptPrompt(const QUrl &securityOrigin, const QString &message, const QString &defaultValue,
                          QString *result) override;

private:
    void onFeatureRequested(const QUrl &origin, Feature feature);
    void onNewWindowRequested(QWebEngineNewWindowRequest &request);
    void showDialog(const QString &message);
    void sendOutside(const QUrl &address);
    bool followsLearnerInput(NavigationType type) const;
    qint64 now() const;

    QUrl m_site;
    // Until the first page is in, the link's own redirects choose the site.
    bool m_siteSettled = false;
    // The main frame's last navigation came from a link the learner followed.
    bool m_learnerNavigating = false;
    std::optional<qint64> m_lastInput;
    int m_dialogs = 0;
    RateBudget m_console{kConsoleBurst, kConsolePerSecond};
    RateBudget m_outside{kOutsideBurst, kOutsidePerSecond};
    QElapsedTimer m_clock;
    std::function<qint64()> m_now;
};
