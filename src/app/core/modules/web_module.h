#pragma once

#include <functional>
#include <memory>

#include <QString>
#include <QUrl>

class MeetingWebPage;
class PaymentWebPage;
class QWebEngineProfile;
class QWebEngineView;
class QWidget;
enum class PaymentWebViewResult;

// A browser made by the web module: `widget` holds the view and owns
// everything under it (deleting it closes the page, then its profile when
// the page had its own); `view` and `page` are its parts, for tests.
// `window` is the top-level of its own the view lies in (inside `widget`),
// where the page's keys go.
struct PaymentBrowser {
    QWidget *widget = nullptr;
    QWebEngineView *view = nullptr;
    PaymentWebPage *page = nullptr;
    QWidget *window = nullptr;
};

// What a meeting site may ask of the machine.
enum class MediaCapture { camera, microphone, cameraAndMicrophone };

struct MeetingRequests {
    // A site asks for the camera or microphone; the learner answers through
    // MeetingBrowser::answer.
    std::function<void(const QUrl &origin, MediaCapture capture)> asked;
    // The site no longer waits for that answer.
    std::function<void(const QUrl &origin, MediaCapture capture)> withdrawn;
    // The page showed an alert, a question or a prompt: never a dialog of
    // its own, so that nothing it shows holds the learner; `message` is cut
    // to a few hundred characters. Only the first few of a page come.
    std::function<void(const QString &message)> said;
    // The learner followed a link off the meeting's site: it is for the
    // desktop's browser, the view stays on the meeting.
    std::function<void(const QUrl &address)> leftSite;
};

struct MeetingBrowser {
    QWidget *widget = nullptr;
    QWebEngineView *view = nullptr;
    MeetingWebPage *page = nullptr;
    // Hands the learner's answer to the page while it exists.
    std::function<void(const QUrl &origin, MediaCapture capture, bool allowed)> answer;
    // As PaymentBrowser's.
    QWidget *window = nullptr;
};

// The web module: the embedded browser of the card gateway and of meetings.
class WebModule {
public:
    // The gateway at `address` in an off-the-record profile of its own;
    // `ended` once, on a later turn of the event loop, when a navigation
    // ends the payment.
    virtual PaymentBrowser openPayment(const QUrl &address, std::function<void(PaymentWebViewResult)> ended,
                                       QWidget *parent) = 0;
    // The meeting at `link` in `profile` (from createMeetingProfile), which
    // must outlive the browser.
    virtual MeetingBrowser openMeeting(const QUrl &link, QWebEngineProfile *profile, MeetingRequests requests,
                                       QWidget *parent) = 0;
    // The meetings' profile, stored under the app's data folder.
    virtual std::shared_ptr<QWebEngineProfile> createMeetingProfile() = 0;

protected:
    ~WebModule() = default;
};
