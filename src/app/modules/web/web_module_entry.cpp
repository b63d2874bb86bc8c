// The web module: the embedded browser of the card gateway and of meetings.

#include <memory>
#include <utility>

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QVBoxLayout>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "core/modules/module_entry.h"
#include "core/modules/web_module.h"
#include "modules/web/embedded_browser.h"
#include "modules/web/payment_web_page.h"
#include "modules/web/meeting_web_page.h"

namespace {

QVBoxLayout *bareColumn(QWidget *widget) {
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

// The gateway's view with its page and its off-the-record profile: no
// storage name, so cookies and cache live in memory only.
class PaymentHolder final : public QWidget {
public:
    PaymentHolder(const QUrl &address, std::function<void(PaymentWebViewResult)> ended, QWidget *parent)
        : QWidget(parent), m_profile(new QWebEngineProfile(this)), m_page(new PaymentWebPage(m_profile)),
          m_embedded(new EmbeddedBrowser(this)), m_view(m_embedded->view()) {
        connect(m_page, &PaymentWebPage::paymentEnded, this,
                [ended = std::move(ended)](PaymentWebViewResult result) { ended(result); });
        m_view->setPage(m_page);
        bareColumn(this)->addWidget(m_embedded);
        m_page->open(address);
    }
    // The view goes before its page, the page before its profile.
    ~PaymentHolder() override {
        delete m_view;
        delete m_page;
    }

    PaymentBrowser parts() { return {this, m_view, m_page, m_embedded->browserWindow()}; }

private:
    QWebEngineProfile *m_profile;
    PaymentWebPage *m_page;
    EmbeddedBrowser *m_embedded;
    QWebEngineView *m_view;
};

std::optional<MediaCapture> captureOf(QWebEnginePage::Feature feature) {
    switch (feature) {
    case QWebEnginePage::MediaVideoCapture:
        return MediaCapture::camera;
    case QWebEnginePage::MediaAudioCapture:
        return MediaCapture::microphone;
    case QWebEnginePage::MediaAudioVideoCapture:
        return MediaCapture::cameraAndMicrophone;
    default:
        return std::nullopt;
    }
}

QWebEnginePage::Feature featureOf(MediaCapture capture) {
    switch (capture) {
    case MediaCapture::camera:
        return QWebEnginePage::MediaVideoCapture;
    case MediaCapture::microphone:
        return QWebEnginePage::MediaAudioCapture;
    case MediaCapture::cameraAndMicrophone:
        break;
    }
    return QWebEnginePage::MediaAudioVideoCapture;
}

// A meeting's view with scripts on; windows the learner opens open in it.
// The learner's presses and keys on the view are told to the page, which
// follows a link off the meeting's site only right after one.
class MeetingHolder final : public QWidget {
public:
    MeetingHolder(const QUrl &link, QWebEngineProfile *profile, MeetingRequests requests, QWidget *parent)
        : QWidget(parent), m_embedded(new EmbeddedBrowser(this)), m_view(m_embedded->view()),
          m_page(new MeetingWebPage(profile, m_view)) {
        m_view->setObjectName(QStringLiteral("meetingView"));
        m_page->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
        // A script's window.open() without the learner's click or key gets
        // null, as a browser's pop-up blocker gives; the page refuses such a
        // window too, should one come another way.
        m_page->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        m_view->setPage(m_page);
        connect(m_page, &MeetingWebPage::mediaRequested, this,
                [asked = requests.asked](const QUrl &origin, QWebEnginePage::Feature feature) {
                    if (const auto capture = captureOf(feature); capture && asked) asked(origin, *capture);
                });
        connect(m_page, &QWebEnginePage::featurePermissionRequestCanceled, this,
                [withdrawn = requests.withdrawn](const QUrl &origin, QWebEnginePage::Feature feature) {
                    if (const auto capture = captureOf(feature); capture && withdrawn) withdrawn(origin, *capture);
                });
        connect(m_page, &MeetingWebPage::pageSaid, this, [said = requests.said](const QString &message) {
            if (said) said(message);
        });
        connect(m_page, &MeetingWebPage::leftSite, this, [leftSite = requests.leftSite](const QUrl &address) {
            if (leftSite) leftSite(address);
        });
        bareColumn(this)->addWidget(m_embedded);
        // The view's input goes to a child the engine makes and remakes.
        qApp->installEventFilter(this);
        // A plain GET: no headers of the app's, no body.
        m_page->open(link);
    }
    // The page (the view's child) goes before the profile it runs in.
    ~MeetingHolder() override {
        qApp->removeEventFilter(this);
        delete m_view;
    }

    bool eventFilter(QObject *watched, QEvent *event) override {
        const QEvent::Type type = event->type();
        if ((type == QEvent::MouseButtonPress || type == QEvent::KeyPress || type == QEvent::TouchBegin) &&
            watched->isWidgetType() && m_view->isAncestorOf(static_cast<QWidget *>(watched)))
            m_page->noteLearnerInput();
        return QWidget::eventFilter(watched, event);
    }

    MeetingBrowser parts() {
        const QPointer<MeetingWebPage> page(m_page);
        return {this, m_view, m_page, [page](const QUrl &origin, MediaCapture capture, bool allowed) {
                    if (page)
                        page->setFeaturePermission(origin, featureOf(capture),
                                                   allowed ? QWebEnginePage::PermissionGrantedByUser
                                                           : QWebEnginePage::PermissionDeniedByUser);
                },
                m_embedded->browserWindow()};
    }

private:
    EmbeddedBrowser *m_embedded;
    QWebEngineView *m_view;
    MeetingWebPage *m_page;
};

class AppWebModule final : public WebModule {
public:
    PaymentBrowser openPayment(const QUrl &address, std::function<void(PaymentWebViewResult)> ended,
                               QWidget *parent) override {
        return (new PaymentHolder(address, std::move(ended), parent))->parts();
    }

    MeetingBrowser openMeeting(const QUrl &link, QWebEngineProfile *profile, MeetingRequests requests,
                               QWidget *parent) override {
        return (new MeetingHolder(link, profile, std::move(requests), parent))->parts();
    }

    std::shared_ptr<QWebEngineProfile> createMeetingProfile() override {
        auto profile = std::make_shared<QWebEngineProfile>(QStringLiteral("meeting"));
        profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
        return profile;
    }
};

} // namespace

NORVELANTA_MODULE_ENTRY ModuleOffer norvelanta_web_module(int loaderVersion) {
    static AppWebModule module;
    return offerModule<WebModule>(loaderVersion, module);
}
