/*
 * Shows a meeting page in a browser supplied by a web module that may be absent. The constructor
 * shows an error text when the link is not a web link, or a missing-module view when the module
 * does not load. Otherwise it stacks a permission bar, a message bar and the browser. It routes
 * the page's permission requests and messages to the bars, and sends links that leave the site to
 * the desktop's browser. The destructor deletes the browser while m_profile still holds the
 * profile the page runs in.
 */
#include "features/courses/presentation/meeting/course_meeting_webview_screen.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "core/api/error_handler.h"
#include "core/design_system/app_text_style.h"
#include "core/modules/module_loader.h"
#include "core/modules/shared_gl_context.h"
#include "core/modules/web_module.h"
#include "core/routes/browser_cover.h"
#include "core/routes/escape_back.h"
#include "core/services/url_launcher_service.h"
#include "core/utils/logger.h"
#include "core/utils/web_link.h"
#include "core/widgets/app_app_bar.h"
#include "core/widgets/app_text.h"
#include "core/widgets/module_missing_view.h"
#include "features/courses/presentation/meeting/meeting_message_bar.h"
#include "features/courses/presentation/meeting/meeting_permission_bar.h"
#include "features/courses/presentation/meeting/meeting_web_profile.h"
#include "state/container.h"

namespace {

// Another site the learner opened from the meeting, in the desktop's browser.
QCoro::Task<> openOutsideTheMeeting(QUrl address) {
    // The task is started and never awaited, so a launch failure is logged here and goes no
    // further.
    try {
        co_await UrlLauncherService::launch(address.toString(QUrl::FullyEncoded));
    } catch (const std::exception &error) {
        Logger::e(QStringLiteral("The meeting page's link did not open: ") + QString::fromUtf8(error.what()));
    }
}

} // namespace

CourseMeetingWebviewScreen::CourseMeetingWebviewScreen(state::Container &container, const QString &url,
                                                       const QString &title, QWidget *parent)
    : ScreenFrame(parent), m_url(url), m_title(title) {
    setObjectName(QStringLiteral("courseMeetingWebviewScreen"));
    QLabel *heading = appText(AppTextStyle::workSans16pxSemibold(), nullptr, {.wordWrap = false});
    heading->setText(title);
    setAppBar(new AppAppBar(container, heading, true));

    // The server's link as it stands: parsed, never repaired into something
    // it did not say.
    const QUrl link(url, QUrl::StrictMode);
    // Any link isWebLink rejects ends the constructor with the error text, before any module or
    // browser is touched.
    if (!isWebLink(link)) {
        m_failure = appText(AppTextStyle::workSans14pxRegular(), nullptr, {.alignment = Qt::AlignCenter});
        m_failure->setObjectName(QStringLiteral("meetingFailure"));
        m_failure->setText(errorMessage(nullptr));
        setBody(m_failure, {.side = 16, .top = 0, .bottom = 0}, Scrolling::None);
        return;
    }

    // Without the web module, the missing-module view takes the body and no profile or browser is
    // created.
    WebModule *web = loadWebModule(*container.read(appModulesProvider));
    if (web == nullptr) {
        m_missing = new ModuleMissingView;
        setBody(m_missing, {.side = 16, .top = 0, .bottom = 0}, Scrolling::None);
        return;
    }
    // The profile is held for the screen's whole life, because the page created below runs in it.
    m_profile = container.read(meetingWebProfileProvider);
    auto *body = new QWidget;
    QVBoxLayout *column = columnLayout(body);
    m_permissions = new MeetingPermissionBar(body);
    // Guarded pointers let the page's callbacks arrive after a bar is gone; they then do nothing.
    const QPointer<MeetingPermissionBar> permissions(m_permissions);
    MeetingRequests requests;
    requests.asked = [permissions](const QUrl &origin, MediaCapture capture) {
        if (permissions) permissions->ask(origin, capture);
    };
    requests.withdrawn = [permissions](const QUrl &origin, MediaCapture capture) {
        if (permissions) permissions->withdraw(origin, capture);
    };
    m_messages = new MeetingMessageBar(body);
    const QPointer<MeetingMessageBar> messages(m_messages);
    requests.said = [messages](const QString &message) {
        if (messages) messages->showMessage(message);
    };
    // The task result is dropped; any error stays inside openOutsideTheMeeting.
    requests.leftSite = [](const QUrl &address) { (void)openOutsideTheMeeting(address); };
    const MeetingBrowser browser =
        web->openMeeting(link, m_profile.get(), std::move(requests), body);
    m_browser = browser.widget;
    m_view = browser.view;
    m_page = browser.page;
    // The permission bar is given the browser's answer hook, through which it replies to the
    // page's asks.
    m_permissions->setAnswer(browser.answer);
    column->addWidget(m_permissions);
    column->addWidget(m_messages);
    // Stretch 1 gives the browser all the height the two bars leave.
    column->addWidget(m_browser, 1);
    setBody(body, {.side = 0, .top = 0, .bottom = 0}, Scrolling::None);
    // Escape goes back from this screen, and the browser is tied to its window to be hidden while
    // covered.
    goBackOnEscape(this);
    hideBrowserWhileCovered(m_browser, browser.window);
}

CourseMeetingWebviewScreen::~CourseMeetingWebviewScreen() {
    // The page goes before the profile it runs in.
    delete m_browser;
}
