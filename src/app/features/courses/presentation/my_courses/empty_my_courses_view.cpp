/*
 * Fills the generic empty state with the courses icon and the My Courses title and description,
 * passed as catalogue member functions rather than fixed strings.
 */
#include "features/courses/presentation/my_courses/empty_my_courses_view.h"

#include "generated/l10n/app_localizations.h"

EmptyMyCoursesView::EmptyMyCoursesView(QWidget *parent)
    : EmptyStateView(QStringLiteral("assets/icons/empty_courses.svg"), &AppLocalizations::myCoursesScreenEmptyViewTitle,
                     &AppLocalizations::myCoursesScreenEmptyViewDescription, parent)
{
    setObjectName(QStringLiteral("emptyMyCoursesView"));
}
