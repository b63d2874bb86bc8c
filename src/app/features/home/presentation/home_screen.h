#pragma once

#include <optional>

#include <QList>

#include "core/widgets/screen_frame.h"
#include "features/auth/models/auth_data.h"
#include "features/home/models/home_layout.h"
#include "state/subscription.h"

namespace state {
class Container;
}
template <class T> class AsyncStateWidget;
class HomeGreetingSection;
class RefreshTrigger;

// The Explore tab: the greeting fixed at the top and, scrolling under it,
// one view per section of the server's list in its order. The skeleton
// stands in while the list loads, and a failure of the list (its retry
// included) in place of all sections; a failing section shows its own error
// and spares the rest. For an external platform's session the universities
// section is left out and never asked for. Signing in or out, or any other
// change of the session's data, and a refresh (F5, its action, a wheel turn
// past the top) load the list and every section again.
class HomeScreen final : public ScreenFrame {
    Q_OBJECT

public:
    using Sections = QList<HomeLayout>;

    explicit HomeScreen(state::Container &container, QWidget *parent = nullptr);
    ~HomeScreen() override;

    HomeGreetingSection *greeting() const { return m_greeting; }
    AsyncStateWidget<Sections> *sectionsView() const { return m_sections; }
    RefreshTrigger *refreshTrigger() const { return m_refresh; }
    // The section views shown, in the list's order; empty while none are.
    QList<QWidget *> sectionViews() const;

private:
    QWidget *buildSections(const Sections &sections);

    state::Container &m_container;
    HomeGreetingSection *m_greeting;
    AsyncStateWidget<Sections> *m_sections;
    RefreshTrigger *m_refresh = nullptr;
    bool m_externalPlatform = false;
    state::Subscription m_session;
    state::Subscription m_list;
};
