#pragma once

#include <QUrl>
#include <QWebEnginePage>

class QWebEngineNewWindowRequest;
class QWebEngineProfile;

// The page of a meeting. Its main frame goes only to web addresses (http or
// https with a host); frames inside it are the meeting service's own. A
// window that the learner opens (a click or a key on the page) opens here,
// in the same view; one that a script opens by itself is refused, so a page
// cannot replace the meeting unasked. Camera and microphone requests are
// handed on as mediaRequested for the learner to answer; every other
// feature is refused at once. What the page writes to its console goes to
// the app's log (debug builds only), one marked line per message.
class MeetingWebPage final : public QWebEnginePage {
    Q_OBJECT

public:
    MeetingWebPage(QWebEngineProfile *profile, QObject *parent = nullptr);

    // Whether `feature` is one the learner is asked about.
    static bool isMediaCapture(Feature feature);

signals:
    void mediaRequested(const QUrl &origin, QWebEnginePage::Feature feature);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int lineNumber,
                                  const QString &sourceId) override;

private:
    void onFeatureRequested(const QUrl &origin, Feature feature);
    void onNewWindowRequested(QWebEngineNewWindowRequest &request);
};
