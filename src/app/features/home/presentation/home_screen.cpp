/*
 * Builds the Explore tab on top of the layouts provider. One listener passes each state of the
 * list to the async widget, which calls buildSections on data and shows the skeleton or error
 * widget otherwise. A second listener on the session's auth data sets the external-platform flag
 * that buildSections reads, and invalidates the list when that data changes. The refresh trigger
 * also invalidates the list. The session listener is registered first, so the flag is set before
 * the list's first value is handled.
 */
#include "features/home/presentation/home_screen.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include "core/api/pagination/widgets/refresh_trigger.h"
#include "core/api/widgets/async_state_widget.h"
#include "features/auth/presentation/session_notifier.h"
#include "features/home/presentation/home_layouts_notifier.h"
#include "features/home/presentation/widgets/home_greeting_section.h"
#include "features/home/presentation/widgets/home_loading_widgets.h"
#include "features/home/presentation/widgets/home_section_view.h"
#include "state/container.h"

namespace {

// True only for a signed-in session whose user has an external platform; no auth data counts as
// false.
bool ofExternalPlatform(const std::optional<AuthData> &authData)
{
    return authData && externalPlatformOf(authData->user) != nullptr;
}

} // namespace

HomeScreen::HomeScreen(state::Container &container, QWidget *parent)
    : ScreenFrame(parent), m_container(container), m_greeting(new HomeGreetingSection(container))
{
    setObjectName(QStringLiteral("homeScreen"));
    setHeader(m_greeting, {.side = 16, .top = 16, .bottom = 8});

    state::Container *c = &container;
    m_sections = new AsyncStateWidget<Sections>(
        state::AsyncValue<Sections>::loading(), [this](const Sections &sections) { return buildSections(sections); },
        // The retry keeps the error shown until the new answer replaces it.
        [c] { (void)c->notifier(homeLayoutsNotifierProvider).getHomeLayouts(); }, new HomeLayoutsLoadingWidget);
    m_sections->setObjectName(QStringLiteral("homeSections"));
    setBody(m_sections, {.side = 0, .top = 0, .bottom = 16});

    // The list comes again as a whole: back to the skeleton, every section
    // built and loaded afresh when it arrives. The ring has nothing to wait for.
    m_refresh = new RefreshTrigger(this, scrollArea(), [c]() -> QCoro::Task<> {
        c->invalidate(homeLayoutsNotifierProvider);
        co_return;
    });

    m_session = container.listen(
        sessionNotifierProvider.select([](const SessionState &s) { return s.authData; }),
        [this, c](const std::optional<AuthData> *previous, const std::optional<AuthData> &next) {
            m_externalPlatform = ofExternalPlatform(next);
            // The first call (previous is null) only records the flag. A later, different value
            // reloads the list, so the sections are rebuilt with the new flag.
            if (previous != nullptr && *previous != next)
                c->invalidate(homeLayoutsNotifierProvider);
        },
        true);
    m_list = container.listen(
        homeLayoutsNotifierProvider,
        [this](const state::AsyncValue<Sections> *, const state::AsyncValue<Sections> &value) { m_sections->setValue(value); },
        true);
}

// Both listeners are stopped before the members and child widgets go, so no callback reaches a
// screen that is half torn down.
HomeScreen::~HomeScreen()
{
    m_list.reset();
    m_session.reset();
}

QList<QWidget *> HomeScreen::sectionViews() const
{
    QWidget *shown = m_sections->currentWidget();
    // Only the data widget holds section views; while the skeleton or the error shows, the result
    // is empty.
    if (shown == nullptr || shown != m_sections->dataWidget())
        return {};
    QList<QWidget *> views;
    QLayout *column = shown->layout();
    for (int i = 0; i < column->count(); ++i)
        if (QWidget *view = column->itemAt(i)->widget())
            views.append(view);
    return views;
}

QWidget *HomeScreen::buildSections(const Sections &sections)
{
    // Every section is built at once, so all their requests start together.
    auto *list = new QWidget;
    QVBoxLayout *column = columnLayout(list);
    for (const HomeLayout &layout : sections) {
        // The flag is read only when the list is built, so a shown section goes away only through
        // the session listener's invalidation and the rebuild that follows.
        if (m_externalPlatform && layout.type == HomeLayoutType::universities) {
            // Left out, so nothing asks for its content.
            auto *none = new QWidget;
            none->setObjectName(QStringLiteral("leftOutSection"));
            none->setFixedSize(0, 0);
            column->addWidget(none);
            continue;
        }
        column->addWidget(homeSectionView(m_container, layout));
    }
    // The stretch keeps the sections packed at the top when they are shorter than the view.
    column->addStretch(1);
    return list;
}
