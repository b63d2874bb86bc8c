#pragma once

#include "core/widgets/screen_frame.h"
#include "state/subscription.h"

namespace state {
class Container;
}
class AppTextButton;
class PaginatedListWidgetBase;
class QLabel;

// The user's notifications page by page, with "Mark all as read", enabled
// while a loaded item is unread. A tap on an item leads on by its data and
// marks nothing read.
class NotificationsScreen final : public ScreenFrame {
    Q_OBJECT

public:
    explicit NotificationsScreen(state::Container &container, QWidget *parent = nullptr);
    ~NotificationsScreen() override;

    PaginatedListWidgetBase *list() const { return m_list; }
    AppTextButton *markAllButton() const { return m_markAll; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    QLabel *m_title;
    AppTextButton *m_markAll;
    PaginatedListWidgetBase *m_list;
    state::Subscription m_state;
};
