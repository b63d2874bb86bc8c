#pragma once

#include <array>

#include <QPointer>
#include <QWidget>

#include "state/subscription.h"

namespace state {
class Container;
}
class MainBottomNavBar;
class QStackedWidget;

// The five tabs after start-up: Explore, Search, My Courses, Wishlist,
// Profile. The pages are built once and kept while other tabs show; the last
// three exist only while a session does (made when it starts, deleted when it
// ends; an empty box stands in their place) and are reached through the
// sign-in guard. After its first paint the screen lets the push-message
// service and the link handler consume what launched the app, once.
class MainScreen : public QWidget {
    Q_OBJECT

public:
    static constexpr int kTabCount = 5;
    static constexpr int kFirstGuardedTab = 2;

    explicit MainScreen(state::Container &container, QWidget *parent = nullptr);
    ~MainScreen() override;

    int currentIndex() const { return m_current; }
    // What tab `index` shows: its page, or null for an empty box.
    QWidget *tabPage(int index) const;
    QStackedWidget *pages() const { return m_pages; }
    MainBottomNavBar *bottomBar() const { return m_bar; }

    // A tap on the bar.
    void tapTab(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void select(int index);
    void applySession(bool signedIn);
    void setTabContent(int index, QWidget *content);
    void consumeLaunchItems();

    state::Container &m_container;
    QStackedWidget *m_pages = nullptr;
    MainBottomNavBar *m_bar = nullptr;
    // One holder per tab in the stack; its content comes and goes.
    std::array<QWidget *, kTabCount> m_slots{};
    std::array<QPointer<QWidget>, kTabCount> m_content{};
    int m_current = 0;
    bool m_painted = false;
    state::Subscription m_session;
};
