#include "features/home/presentation/home_screen.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "core/api/widgets/async_state_widget.h"
#include "core/widgets/app_app_bar.h"
#include "core/widgets/app_text.h"
#include "features/home/presentation/home_layouts_notifier.h"
#include "features/home/presentation/widgets/home_section_view.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"

HomeScreen::HomeScreen(state::Container &container, QWidget *parent)
    : ScreenFrame(parent), m_container(container),
      m_title(appText(AppTextStyle::workSans20pxSemibold(), nullptr, {.wordWrap = false}))
{
    setObjectName(QStringLiteral("homeScreen"));
    m_title->setText(AppLocalizations::of(locale()).mainScreenBottomNavBarExploreLabel());
    setAppBar(new AppAppBar(container, m_title, false));

    state::Container *c = &container;
    m_sections = new AsyncStateWidget<Sections>(
        state::AsyncValue<Sections>::loading(), [this](const Sections &sections) { return buildSections(sections); },
        // The retry keeps the error shown until the new answer replaces it.
        [c] { (void)c->notifier(homeLayoutsNotifierProvider).getHomeLayouts(); });
    m_sections->setObjectName(QStringLiteral("homeSections"));
    setBody(m_sections, {.side = 0, .top = 8});

    m_list = container.listen(
        homeLayoutsNotifierProvider,
        [this](const state::AsyncValue<Sections> *, const state::AsyncValue<Sections> &value) { m_sections->setValue(value); },
        true);
}

HomeScreen::~HomeScreen()
{
    m_list.reset();
}

QList<QWidget *> HomeScreen::sectionViews() const
{
    QWidget *shown = m_sections->currentWidget();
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
    for (const HomeLayout &layout : sections)
        column->addWidget(homeSectionView(m_container, layout));
    column->addStretch(1);
    return list;
}

void HomeScreen::changeEvent(QEvent *event)
{
    ScreenFrame::changeEvent(event);
    if (event->type() == QEvent::LocaleChange)
        m_title->setText(AppLocalizations::of(locale()).mainScreenBottomNavBarExploreLabel());
}
