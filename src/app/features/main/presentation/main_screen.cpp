/*
 * Lays out a stack of five page slots above the bottom bar. Explore and Search get their pages at
 * once. The three guarded tabs get theirs only while the session's signed-in flag is true, and
 * lose them when it turns false. Taps on unguarded tabs select at once, guarded ones go through
 * AuthGuard. The first paint schedules, once, the handling of a pending push message and a pending
 * deep link.
 */
#include "features/main/presentation/main_screen.h"

#include <QEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/services/deep_link_handler.h"
#include "core/services/fcm_service.h"
#include "core/utils/auth_guard.h"
#include "core/utils/logger.h"
#include "features/auth/presentation/session_notifier.h"
#include "features/main/presentation/main_bottom_nav_bar.h"
#include "features/main/presentation/main_tab_pages.h"
#include "state/container.h"

MainScreen::MainScreen(state::Container &container, QWidget *parent) : QWidget(parent), m_container(container) {
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // A stacked widget: no swipe, no animation, pages kept while hidden.
    m_pages = new QStackedWidget(this);
    // Slot i stands at stack index i, the same index the bar uses, so selecting means one index
    // for both.
    for (int i = 0; i < kTabCount; ++i) {
        m_slots[i] = new QWidget(m_pages);
        m_slots[i]->setObjectName(QStringLiteral("tabSlot%1").arg(i));
        auto *slotLayout = new QVBoxLayout(m_slots[i]);
        slotLayout->setContentsMargins(0, 0, 0, 0);
        m_pages->addWidget(m_slots[i]);
    }
    layout->addWidget(m_pages, 1);

    m_bar = new MainBottomNavBar(this);
    layout->addWidget(m_bar);
    connect(m_bar, &MainBottomNavBar::tapped, this, &MainScreen::tapTab);

    const MainTabPages factories = m_container.read(mainTabPagesProvider);
    setTabContent(0, factories.home(m_container));
    setTabContent(1, factories.search(m_container));

    // Only whether auth data is present is selected, and applySession receives that flag.
    m_session = m_container.listen(
        sessionNotifierProvider.select([](const SessionState &s) { return s.authData.has_value(); }),
        [this](const bool *, const bool &signedIn) { applySession(signedIn); }, true);
    select(0);
}

MainScreen::~MainScreen() {
    // The subscription ends first, so no session change can reach applySession while the screen is
    // being destroyed.
    m_session.reset();
}

QWidget *MainScreen::tabPage(int index) const {
    if (index < 0 || index >= kTabCount) return nullptr;
    return m_content[index].data();
}

// Replaces the tab's page by deleting the old one; a null content leaves the slot empty.
void MainScreen::setTabContent(int index, QWidget *content) {
    // The QPointer is null when the page was already deleted elsewhere, and deleting null does
    // nothing.
    delete m_content[index].data();
    m_content[index] = content;
    if (content == nullptr) return;
    m_slots[index]->layout()->addWidget(content);
    content->show();
}

void MainScreen::applySession(bool signedIn) {
    if (!signedIn) {
        // The session's data goes with it; the selected tab stays selected.
        for (int i = kFirstGuardedTab; i < kTabCount; ++i)
            setTabContent(i, nullptr);
        return;
    }
    const MainTabPages factories = m_container.read(mainTabPagesProvider);
    // Entry k builds the page for tab k + 2: My Courses, Wishlist, Profile.
    const MainTabPages::Make *makers[] = {&factories.myCourses, &factories.wishlist, &factories.profile};
    for (int i = kFirstGuardedTab; i < kTabCount; ++i)
        if (m_content[i].isNull()) setTabContent(i, (*makers[i - kFirstGuardedTab])(m_container));
}

void MainScreen::tapTab(int index) {
    if (index < 0 || index >= kTabCount) return;
    if (index < kFirstGuardedTab) {
        select(index);
        return;
    }
    (void)AuthGuard::guard(this, m_container, [this, index] { select(index); });
}

void MainScreen::select(int index) {
    m_current = index;
    m_pages->setCurrentIndex(index);
    m_bar->setCurrentIndex(index);
    // The window is named after the tab shown.
    setWindowTitle(MainBottomNavBar::items().at(index).label(locale()));
}

void MainScreen::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LocaleChange) setWindowTitle(MainBottomNavBar::items().at(m_current).label(locale()));
}

void MainScreen::paintEvent(QPaintEvent *event) {
    QWidget::paintEvent(event);
    // The flag makes this run on the first paint only.
    if (m_painted) return;
    m_painted = true;
    // After the frame, never inside the paint; dropped if the screen goes first.
    QTimer::singleShot(0, this, [this] { consumeLaunchItems(); });
}

void MainScreen::consumeLaunchItems() {
    // Each handler has its own try, so a failure in the message does not stop the link from being
    // handled.
    try {
        m_container.read(fcmServiceProvider)->handlePendingMessage();
    } catch (const std::exception &error) {
        Logger::e(QStringLiteral("The launch message could not be handled: ") + QString::fromUtf8(error.what()));
    }
    try {
        m_container.read(deepLinkHandlerProvider)->handlePendingLink();
    } catch (const std::exception &error) {
        Logger::e(QStringLiteral("The launch link could not be handled: ") + QString::fromUtf8(error.what()));
    }
}
