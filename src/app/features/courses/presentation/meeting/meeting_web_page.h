#pragma once

#include <QUrl>
#include <QWebEnginePage>

class QWebEngineProfile;

// The page of a meeting. Its main frame goes only to web addresses (http or
// https with a host); frames inside it are the meeting service's own. A new
// window the learner's click opens opens here, in the same view; one a
// script opens by itself is refused, so it never replaces the meeting.
// Camera and microphone requests are handed on as mediaRequested for the
// learner to answer; every other feature is refused at once. What the page
// writes to its console is dropped: it must not reach the app's log.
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
                                  const QString &sourceID) override;

private:
    void onFeatureRequested(const QUrl &origin, Feature feature);
};
