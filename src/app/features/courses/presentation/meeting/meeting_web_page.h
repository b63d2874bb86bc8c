#pragma once

#include <QUrl>
#include <QWebEnginePage>

class QWebEngineProfile;

// The page of a meeting. Its main frame goes only to web addresses (http or
// https with a host); frames inside it are the meeting service's own. A page
// that opens a new window opens it here, in the same view. Camera and
// microphone requests are handed on as mediaRequested for the learner to
// answer; every other feature is refused at once.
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

private:
    void onFeatureRequested(const QUrl &origin, Feature feature);
};
