/*
 * Shows a college's stage numbers as a grid of tappable rows, or a centred notice when there are
 * none. The screen subscribes to the stages provider keyed by college id and pushes each value
 * into an AsyncStateWidget. That widget starts as loading and calls buildStages for data, and its
 * retry invalidates the provider. Tapping a stage opens the courses filtered by this university,
 * college and stage.
 */
#include "features/universities/presentation/education_stages_screen.h"

#include <QLabel>
#include <QVBoxLayout>

#include "core/api/pagination/widgets/lazy_item_view.h"
#include "core/api/widgets/async_state_widget.h"
#include "core/design_system/app_theme.h"
#include "core/routes/app_router.h"
#include "core/widgets/app_app_bar.h"
#include "core/widgets/app_text.h"
#include "features/courses/models/category_courses_args.h"
#include "features/universities/presentation/universities_notifiers.h"
#include "features/universities/presentation/widgets/shadow_tap_row.h"
#include "features/universities/presentation/widgets/universities_grid.h"
#include "state/container.h"
#include "generated/l10n/app_localizations.h"

using StageNumbers = QList<qint64>;

EducationStagesScreen::EducationStagesScreen(state::Container &container, const EducationStagesArgs &args,
                                             QWidget *parent)
    : ScreenFrame(parent), m_container(container), m_args(args)
{
    setObjectName(QStringLiteral("educationStagesScreen"));
    QLabel *title = appText(AppTextStyle::workSans20pxSemibold(), nullptr, {.wordWrap = false});
    title->setText(args.collegeName);
    setAppBar(new AppAppBar(container, title, true));

    state::Container *c = &container;
    const qint64 collegeId = args.collegeId;
    // The loading value stays until the subscription delivers a value. The retry only invalidates
    // the provider, and the new value comes back through the listener below.
    m_stages = new AsyncStateWidget<StageNumbers>(
        state::AsyncValue<StageNumbers>::loading(), [this](const StageNumbers &stages) { return buildStages(stages); },
        [c, collegeId] { c->invalidate(educationStagesProvider(collegeId)); });
    m_stages->setObjectName(QStringLiteral("educationStages"));
    // The grid of stages scrolls itself.
    setBody(m_stages, {.side = 0, .top = 8, .bottom = 0}, Scrolling::None);

    m_subscription = container.listen(
        educationStagesProvider(collegeId),
        [this](const state::AsyncValue<StageNumbers> *, const state::AsyncValue<StageNumbers> &value) { m_stages->setValue(value); },
        true);
}

EducationStagesScreen::~EducationStagesScreen()
{
    // Ends the subscription first, so no value reaches m_stages while the screen's members and
    // child widgets are being destroyed.
    m_subscription.reset();
}

QWidget *EducationStagesScreen::buildStages(const StageNumbers &stages)
{
    // An empty list gives a label centred by equal stretches above and below it.
    if (stages.isEmpty()) {
        auto *list = new QWidget;
        QVBoxLayout *column = columnLayout(list);
        QLabel *none = appText(AppTextStyle::workSans14pxRegular(), list,
                               {.colour = AppTheme::colors().gray700(), .alignment = Qt::AlignCenter});
        none->setObjectName(QStringLiteral("noStages"));
        none->setText(AppLocalizations::of(locale()).educationStagesScreenNoStagesFoundLabel());
        column->addStretch(1);
        column->addWidget(none);
        column->addStretch(1);
        return list;
    }
    auto *grid = new LazyItemView;
    grid->setObjectName(QStringLiteral("educationStagesGrid"));
    grid->setGrid(universitiesGrid());
    // The builder captures its own copy of the numbers. For example, for index 1 of {3, 5, 7} it
    // builds the row for stage 5.
    grid->setBuilder([this, stages](int index) -> QWidget * {
        const qint64 stage = stages.at(index);
        auto *content = new QWidget;
        auto *box = new QVBoxLayout(content);
        box->setContentsMargins(0, 0, 0, 0);
        QLabel *label = appText(AppTextStyle::workSans16pxSemibold(), content);
        label->setText(AppLocalizations::of(locale()).educationStagesScreenStageLabel(stage));
        box->addWidget(label);
        auto *row = new ShadowTapRow(content, [this, stage] { open(stage); });
        row->setObjectName(QStringLiteral("stageRow"));
        row->setText(label->text());
        return row;
    });
    // Only the count is given here; the view gets each row from the builder by its index.
    grid->resetItems(static_cast<int>(stages.size()));
    return grid;
}

void EducationStagesScreen::open(qint64 stage)
{
    CategoryCoursesArgs args;
    // For university A, college B and stage 2, the title is "A - B - Stage 2". Each filter is a
    // one-element list.
    args.title = m_args.universityName + QStringLiteral(" - ") + m_args.collegeName + QStringLiteral(" - Stage ") +
                 QString::number(stage);
    args.universities = QList<qint64>{m_args.universityId};
    args.colleges = QList<qint64>{m_args.collegeId};
    args.educationStages = QList<qint64>{stage};
    // The task completes when the courses are popped; nothing waits.
    (void)m_container.read(appRouterProvider)->push(QStringLiteral("/category_courses"), args);
}
