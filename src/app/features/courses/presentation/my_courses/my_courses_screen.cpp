/*
 * Frames the list view under an app bar whose title label is created here. The body has no side
 * margins, 8 px above and below, and no scrolling of the frame's own. The title is refilled from
 * the catalogue on each locale change.
 */
#include "features/courses/presentation/my_courses/my_courses_screen.h"

#include <QEvent>
#include <QLabel>

#include "core/widgets/app_app_bar.h"
#include "core/widgets/app_text.h"
#include "features/courses/presentation/my_courses/my_courses_list_view.h"
#include "generated/l10n/app_localizations.h"

MyCoursesScreen::MyCoursesScreen(state::Container &container, QWidget *parent)
    : ScreenFrame(parent), m_title(appText(AppTextStyle::workSans16pxSemibold(), nullptr, {.wordWrap = false})),
      m_listView(new MyCoursesListView(container))
{
    setObjectName(QStringLiteral("myCoursesScreen"));
    setAppBar(new AppAppBar(container, m_title, false));
    setBody(m_listView, {.side = 0, .top = 8, .bottom = 8}, Scrolling::None);
    retranslate();
}

void MyCoursesScreen::retranslate()
{
    m_title->setText(AppLocalizations::of(locale()).myCoursesScreenAppBarTitle());
}

void MyCoursesScreen::changeEvent(QEvent *event)
{
    ScreenFrame::changeEvent(event);
    if (event->type() == QEvent::LocaleChange)
        retranslate();
}
