/*
 * Shows one university's colleges as a paged grid of tappable rows under the university's name.
 * The constructor gives a PaginatedListWidget the colleges notifier keyed by the university id,
 * plus a builder that turns each College into a row through collegeRow. Tapping a row pushes the
 * stages route with the university and the college together, so the next screen needs no further
 * lookup.
 */
#include "features/universities/presentation/colleges_screen.h"

#include <QLabel>
#include <QVBoxLayout>

#include "core/api/pagination/widgets/paginated_list_widget.h"
#include "core/design_system/app_theme.h"
#include "core/routes/app_router.h"
#include "core/widgets/app_app_bar.h"
#include "core/widgets/app_text.h"
#include "features/universities/models/education_stages_args.h"
#include "features/universities/presentation/universities_notifiers.h"
#include "features/universities/presentation/widgets/shadow_tap_row.h"
#include "features/universities/presentation/widgets/universities_grid.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"

namespace {

using CollegeRowItem = std::shared_ptr<const College>;

// Builds one college's row: its name over its localised course count, inside a ShadowTapRow whose
// tap opens that college's stages. The tap handler keeps the container by pointer, so the
// container must outlive the row.
QWidget *collegeRow(state::Container &container, const CollegesScreenArgs &university, const College &college)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    QLabel *name = appText(AppTextStyle::workSans16pxSemibold(), content);
    name->setObjectName(QStringLiteral("collegeName"));
    name->setText(college.name);
    column->addWidget(name);
    QLabel *count = appText(AppTextStyle::workSans14pxRegular(), content, {.colour = AppTheme::colors().gray700()});
    count->setObjectName(QStringLiteral("collegeCourses"));
    count->setText(AppLocalizations::of(content->locale()).commonNoOfCourses(college.coursesCount));
    column->addWidget(count);

    const EducationStagesArgs args{university.universityId, university.universityName, college.id, college.name};
    state::Container *c = &container;
    auto *row = new ShadowTapRow(content, [c, args] {
        // The task completes when the stages are popped; nothing waits.
        (void)c->read(appRouterProvider)->push(QStringLiteral("/education_stages"), args);
    });
    row->setObjectName(QStringLiteral("collegeRow"));
    // The button's own text repeats the college name, while the visible labels live in the content
    // widget.
    row->setText(college.name);
    return row;
}

} // namespace

CollegesScreen::CollegesScreen(state::Container &container, const CollegesScreenArgs &args, QWidget *parent)
    : ScreenFrame(parent), m_args(args)
{
    setObjectName(QStringLiteral("collegesScreen"));
    QLabel *title = appText(AppTextStyle::workSans20pxSemibold(), nullptr, {.wordWrap = false});
    title->setText(args.universityName);
    setAppBar(new AppAppBar(container, title, true));

    state::Container *c = &container;
    PaginatedListWidget<CollegeRowItem>::Options options;
    // No header widgets go above the rows.
    options.headerBuilder = [](QWidget *) { return QList<QWidget *>{}; };
    options.gridDelegate = universitiesGrid();
    // The builder ignores its parent, index and text arguments. It copies args into each row's tap
    // handler.
    m_list = new PaginatedListWidget<CollegeRowItem>(
        container, collegesNotifierProvider(args.universityId),
        [c, args](QWidget *, const CollegeRowItem &college, int, const QString &) { return collegeRow(*c, args, *college); },
        std::move(options));
    m_list->setObjectName(QStringLiteral("collegesList"));
    setBody(m_list, {.side = 0, .top = 8, .bottom = 0}, Scrolling::None);
}
