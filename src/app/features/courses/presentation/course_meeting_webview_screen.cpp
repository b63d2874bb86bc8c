/*
 * Builds a screen that opens a meeting link in an embedded web page under an app bar showing the
 * given title. A link that fails the web-link check gets only a centered error text. Any other
 * link gets a page that runs in the meeting web profile read from the container, with a permission
 * bar stacked above the view in one column. The page reports media requests and canceled
 * permission requests to that bar, and the destructor removes the view explicitly.
 */
#include "features/courses/presentation/course_meeting_webview_screen.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "core/api/error_handler.h"
#include "core/design_system/app_text_style.h"
#include "core/utils/web_link.h"
#include "core/widgets/app_app_bar.h"
#include "core/widgets/app_text.h"
#include "features/courses/presentation/meeting/meeting_permission_bar.h"
#include "features/courses/presentation/meeting/meeting_web_page.h"
#include "features/courses/presentation/meeting/meeting_web_profile.h"
#include "state/container.h"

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
    // On a failing link the screen shows the error text and returns, so no profile is read and no
    // view, page or bar is created.
    if (!isWebLink(link)) {
        m_failure = appText(AppTextStyle::workSans14pxRegular(), nullptr, {.alignment = Qt::AlignCenter});
        m_failure->setObjectName(QStringLiteral("meetingFailure"));
        m_failure->setText(errorMessage(nullptr));
        setBody(m_failure, {.side = 16, .top = 0, .bottom = 0}, Scrolling::None);
        return;
    }

    m_profile = container.read(meetingWebProfileProvider);
    auto *body = new QWidget;
    QVBoxLayout *column = columnLayout(body);
    m_view = new QWebEngineView(body);
    m_view->setObjectName(QStringLiteral("meetingView"));
    // The page takes the view as its Qt parent and runs in the profile held in m_profile.
    m_page = new MeetingWebPage(m_profile.get(), m_view);
    m_page->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
    m_page->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
    m_view->setPage(m_page);
    m_permissions = new MeetingPermissionBar(m_page, body);
    // Media requests from the page become prompts on the bar, and a request the page cancels is
    // withdrawn from it.
    connect(m_page, &MeetingWebPage::mediaRequested, m_permissions, &MeetingPermissionBar::ask);
    connect(m_page, &QWebEnginePage::featurePermissionRequestCanceled, m_permissions,
            &MeetingPermissionBar::withdraw);
    column->addWidget(m_permissions);
    // Stretch factor 1 gives the view all spare height below the permission bar.
    column->addWidget(m_view, 1);
    setBody(body, {.side = 0, .top = 0, .bottom = 0}, Scrolling::None);

    // A plain GET: no headers of the app's, no body.
    m_page->load(link);
}

CourseMeetingWebviewScreen::~CourseMeetingWebviewScreen() {
    // The page goes before the profile it runs in.
    delete m_view;
}
