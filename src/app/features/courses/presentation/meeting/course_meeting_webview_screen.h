#pragma once

#include <memory>

#include <QString>

#include "core/widgets/screen_frame.h"

namespace state {
class Container;
}
class MeetingMessageBar;
class MeetingPermissionBar;
class MeetingWebPage;
class QLabel;
class QWebEngineProfile;
class QWebEngineView;

// A lecture's online meeting inside the app: the meeting link in a web view
// with scripts on, under a bar with the lecture's title. The view has a
// profile of its own that keeps the meeting service's sign-in. A link that is
// no web address loads nothing and shows the generic error text instead.
// Leaving the screen closes the page and the meeting with it. The page never
// holds the learner with a dialog: what its alerts say shows in a bar above
// it; a link off the meeting's site opens in the desktop's browser. The
// browser is the web module's, loaded with the first meeting; without the
// module the screen says so.
class CourseMeetingWebviewScreen final : public ScreenFrame {
    Q_OBJECT

public:
    CourseMeetingWebviewScreen(state::Container &container, const QString &url, const QString &title,
                               QWidget *parent = nullptr);
    ~CourseMeetingWebviewScreen() override;

    const QString &url() const { return m_url; }
    const QString &title() const { return m_title; }
    // Null when the link could not be loaded.
    QWebEngineView *view() const { return m_view; }
    MeetingWebPage *page() const { return m_page; }
    MeetingPermissionBar *permissionBar() const { return m_permissions; }
    // What the page's alerts, questions and prompts said.
    MeetingMessageBar *messageBar() const { return m_messages; }
    // Shown in place of the view for a link that is no web address.
    QLabel *failure() const { return m_failure; }
    // Shown in place of the view when the web module is missing.
    QWidget *moduleMissing() const { return m_missing; }

private:
    QString m_url;
    QString m_title;
    // Kept so the profile outlives the page, whatever else lets go of it.
    std::shared_ptr<QWebEngineProfile> m_profile;
    // The web module's browser, which owns the view and the page.
    QWidget *m_browser = nullptr;
    QWebEngineView *m_view = nullptr;
    MeetingWebPage *m_page = nullptr;
    MeetingPermissionBar *m_permissions = nullptr;
    MeetingMessageBar *m_messages = nullptr;
    QLabel *m_failure = nullptr;
    QWidget *m_missing = nullptr;
};
