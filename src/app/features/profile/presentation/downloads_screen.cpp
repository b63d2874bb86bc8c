/*
 * Shows the downloads list as a grid of course cards, or an empty-state view when the list is
 * empty. The constructor builds the app bar, the empty view and a grid that places its cells by
 * hand, then listens to downloadsNotifierProvider so that every change runs apply. apply throws
 * away every cell and builds one per course in list order. Cell texts are localized when a cell is
 * built, so a locale change rebuilds the cells from the stored list. A click pushes the course
 * detail route with the slug, and a long press asks for confirmation before the course is removed.
 */
#include "features/profile/presentation/downloads_screen.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "core/api/pagination/widgets/lazy_item_view.h"
#include "core/design_system/app_text_style.h"
#include "core/design_system/app_theme.h"
#include "core/routes/app_router.h"
#include "core/widgets/app_app_bar.h"
#include "core/widgets/app_icon.h"
#include "core/widgets/app_image.h"
#include "core/widgets/app_text.h"
#include "core/widgets/elided_text.h"
#include "core/widgets/empty_state_view.h"
#include "core/widgets/image_cache.h"
#include "core/widgets/soft_shadow_container.h"
#include "core/widgets/hover_highlight.h"
#include "features/profile/presentation/confirmation_texts.h"
#include "features/profile/presentation/downloaded_lesson_actions.h"
#include "features/profile/presentation/downloads_notifier.h"
#include "features/profile/presentation/widgets/download_press_area.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"

namespace {

// Cells and grid both derive height from width through this ratio, so they agree: a 180-wide cell
// is qRound(180 / 0.75) = 240 high.
constexpr qreal kDsCellAspect = 0.75; // width / height
// The cover gets 50 of 100 stretch units in a cell's column and the texts get the other 100 - 50,
// so each takes about half of the cell once their minimum sizes are met.
constexpr int kDsCoverHeightShare = 50; // percent of the cell

// A grid cell keeps its width-to-height ratio whatever the column width.
class DsCell final : public DownloadPressArea {
public:
    using DownloadPressArea::DownloadPressArea;
    bool hasHeightForWidth() const override { return true; }
    // For example, a width of 200 gives qRound(266.67) = 267.
    int heightForWidth(int width) const override { return qRound(width / kDsCellAspect); }
    QSize sizeHint() const override { return QSize(180, heightForWidth(180)); }
};

// Columns of cells 0.75 as wide as high, placed by hand (a grid layout
// inside a scroll area does not keep a height-for-width ratio): two at the
// least, more as the width allows cells of at most 220, counted as every
// grid counts them.
class DsGrid final : public QWidget {
public:
    // The same gap is used between columns, through kColumns, and between rows, in place and
    // heightForWidth.
    static constexpr int kSpacing = 16;
    static constexpr GridDelegate kColumns{.crossAxisCount = 2, .crossAxisSpacing = kSpacing,
                                           .childAspectRatio = kDsCellAspect, .maxCrossAxisExtent = 220};
    using QWidget::QWidget;
    // Filled by DownloadsScreen::apply in list order, and that order alone decides each cell's row
    // and column. The cells are children of this grid, so their geometry is in its coordinates.
    QList<QWidget *> cells;

    static int columns(int width) { return kColumns.columnsFor(width); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        const int perRow = columns(width);
        // This is a ceiling division: 5 cells in 2 columns give (5 + 1) / 2 = 3 rows.
        const int rows = int((cells.size() + perRow - 1) / perRow);
        // Gaps come only between rows: 3 rows of 240 give 720 + 2 × 16 = 752. An empty grid is 0
        // high.
        return rows == 0 ? 0 : rows * cellHeight(width) + (rows - 1) * kSpacing;
    }
    // 376 is two 180-wide cells, as in DsCell's hint, plus one 16 gap.
    QSize sizeHint() const override { return QSize(376, heightForWidth(376)); }
    // Recomputes the columns, the cell size and each position from the current width. It runs on
    // every resize and after apply replaces the cells.
    void place() {
        const int perRow = columns(width());
        const int cellWidth = cellWidthFor(width());
        const int cellHeightNow = cellHeight(width());
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        for (int i = 0; i < cells.size(); ++i) {
            // In right-to-left layouts, columns are counted from the right: with 3 per row, index
            // 0 goes to column 2.
            const int column = rtl ? perRow - 1 - i % perRow : i % perRow;
            // With 2 per row in a left-to-right layout, index 3 lands in column 1, row 1, at
            // (cellWidth + 16, cellHeight + 16).
            cells[i]->setGeometry(column * (cellWidth + kSpacing), (i / perRow) * (cellHeightNow + kSpacing),
                                  cellWidth, cellHeightNow);
            // A child created after its parent is already visible stays hidden until it is shown,
            // and apply creates cells on a visible screen.
            cells[i]->show();
        }
        // The cell count changes the grid's height for its width, so the enclosing layout has to
        // ask again.
        updateGeometry();
    }

protected:
    void resizeEvent(QResizeEvent *event) override {
        QWidget::resizeEvent(event);
        // Both the column count and the cell size depend on the width, so every resize has to
        // place the cells again.
        place();
    }

private:
    static int cellWidthFor(int width) { return kColumns.cellWidthFor(width); }
    // The height comes from the cell's width, not from the grid's, so cells keep their ratio at
    // every column count.
    static int cellHeight(int width) { return qRound(cellWidthFor(width) / kDsCellAspect); }
};

} // namespace

DownloadsScreen::DownloadsScreen(state::Container &container, QWidget *parent)
    : ScreenFrame(parent), m_container(container), m_title(new QLabel) {
    // A translated title is shown as it is, never read as markup.
    m_title->setTextFormat(Qt::PlainText);
    setAppBar(new AppAppBar(container, m_title, true));
    const AppColor &colors = AppTheme::colors();

    auto *body = new QWidget;
    QVBoxLayout *column = columnLayout(body);

    m_empty = new EmptyStateView(AppIcon::asset(QStringLiteral("assets/icons/download_filled.svg"), 64, colors.gray600()),
                                 &AppLocalizations::downloadsScreenNoDownloadsYetTitle,
                                 &AppLocalizations::downloadsScreenNoDownloadsYetInstruction,
                                 {.titleStyle = AppTextStyle::workSans16pxSemibold(),
                                  .titleColour = colors.gray700(),
                                  .descriptionColour = colors.gray650(),
                                  .pictureGap = 0},
                                 body);
    m_empty->setObjectName(QStringLiteral("emptyDownloadsView"));
    // All the room there is, so the view sits in the middle of the screen.
    column->addWidget(m_empty, 1);

    m_grid = new DsGrid(body);
    m_grid->setObjectName(QStringLiteral("downloadsGrid"));
    // With height-for-width enabled, the column layout gives the grid exactly the height its rows
    // need at the width it receives.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    m_grid->setSizePolicy(policy);
    // At the top, as tall as its rows, when there are courses.
    column->addWidget(m_grid, 0, Qt::AlignTop);
    setBody(body);
    retranslate();

    // The listener ignores the previous value and rebuilds from the new list. The subscription
    // lives in m_list so that resetting it ends the callbacks.
    m_list = container.listen(
        downloadsNotifierProvider,
        [this](const QList<DownloadedCourse> *, const QList<DownloadedCourse> &courses) { apply(courses); }, true);
    // A file deleted by hand since the list was built is no longer shown as downloaded.
    (void)container.notifier(downloadsNotifierProvider).checkAgainstDisk();
}

DownloadsScreen::~DownloadsScreen() {
    // Reset before any member or base is torn down, so a list change cannot reach apply on widgets
    // that are being destroyed.
    m_list.reset();
}

void DownloadsScreen::apply(const QList<DownloadedCourse> &courses) {
    m_courses = courses;
    // The cast is valid because the constructor always makes m_grid a DsGrid.
    auto *grid = static_cast<DsGrid *>(m_grid);
    for (DownloadPressArea *cell : std::as_const(m_cells)) {
        cell->hide();
        // Hidden at once, but deleted only later from the event loop, so a cell whose own handler
        // is still on the stack when the list changes is not destroyed beneath it.
        cell->deleteLater();
    }
    m_cells.clear();
    // Cleared along with m_cells, or place would still position the old, soon-deleted cells.
    grid->cells.clear();
    for (const DownloadedCourse &course : courses) {
        DownloadPressArea *cell = buildCell(course);
        m_cells.append(cell);
        grid->cells.append(cell);
    }
    // Placed explicitly, because the grid's width may not change and then no resize event would
    // place the new cells.
    grid->place();
    // Exactly one of the empty view and the grid is visible at a time.
    m_empty->setVisible(courses.isEmpty());
    m_grid->setVisible(!courses.isEmpty());
}

DownloadPressArea *DownloadsScreen::buildCell(const DownloadedCourse &course) {
    const AppColor &colors = AppTheme::colors();
    // The locale is read once here, so later text changes need the cells to be rebuilt, as
    // changeEvent does.
    const AppLocalizations &l10n = AppLocalizations::of(locale());
    // Parented to the grid so that place can set the cell's geometry in grid coordinates.
    auto *cell = new DsCell(m_container, m_grid);
    cell->setObjectName(QStringLiteral("course_") + course.courseSlug);
    auto *cellLayout = new QVBoxLayout(cell);
    cellLayout->setContentsMargins(0, 0, 0, 0);
    HoverHighlight::attach(cell, {.radius = 8});

    auto *content = new QWidget;
    auto *inner = new QVBoxLayout(content);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(8);
    // The image draws nothing until it comes, and offline it never does:
    // under it lies the grey box My Courses' covers show in its place.
    auto *coverBox = new QWidget(content);
    coverBox->setObjectName(QStringLiteral("downloadCoverPlaceholder"));
    coverBox->setAutoFillBackground(true);
    QPalette coverPalette = coverBox->palette();
    coverPalette.setColor(QPalette::Window, colors.gray100());
    coverBox->setPalette(coverPalette);
    coverBox->setMinimumHeight(60);
    coverBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *coverLayout = new QVBoxLayout(coverBox);
    coverLayout->setContentsMargins(0, 0, 0, 0);
    // KeepAspectRatioByExpanding fills the whole box and crops the overflow instead of leaving
    // bands.
    AppImage *cover = AppImage::network(*m_container.read(imageCacheProvider), course.coverImage,
                                        Qt::KeepAspectRatioByExpanding, std::nullopt, std::nullopt, coverBox);
    cover->setObjectName(QStringLiteral("downloadCover"));
    cover->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    coverLayout->addWidget(cover);
    inner->addWidget(coverBox, kDsCoverHeightShare);

    auto *texts = new QWidget(content);
    auto *textColumn = new QVBoxLayout(texts);
    textColumn->setContentsMargins(10, 0, 10, 10);
    textColumn->setSpacing(4);
    // The course name wraps to at most 2 lines and is cut off after that.
    auto *name = new ElidedText(AppTextStyle::workSans14pxBold(), 2, texts);
    name->setObjectName(QStringLiteral("courseName"));
    name->setText(course.courseName);
    textColumn->addWidget(name);
    QLabel *count = appText(AppTextStyle::workSans12pxRegular(), texts, {.colour = colors.gray700()});
    count->setObjectName(QStringLiteral("lessonCount"));
    count->setText(l10n.commonNoOfLessons(course.lessons.size()));
    textColumn->addWidget(count);
    auto *downloaded = new QHBoxLayout;
    downloaded->setSpacing(4);
    downloaded->addWidget(AppIcon::asset(QStringLiteral("assets/icons/download_filled.svg"), 16, colors.green(),
                                         std::nullopt, std::nullopt, texts));
    QLabel *label = appText(AppTextStyle::workSans12pxRegular(), texts, {.colour = colors.green(), .wordWrap = false});
    label->setObjectName(QStringLiteral("downloadedLabel"));
    label->setText(l10n.commonDownloadedLabel());
    downloaded->addWidget(label);
    downloaded->addStretch(1);
    textColumn->addLayout(downloaded);
    textColumn->addStretch(1);
    inner->addWidget(texts, 100 - kDsCoverHeightShare);

    cellLayout->addWidget(new SoftShadowContainer(content, QMargins(0, 0, 0, 0)));

    // These are copied into the lambdas, because the course belongs to a list that the next apply
    // replaces.
    const QString slug = course.courseSlug;
    const QString courseName = course.courseName;
    cell->onClick = [this, slug] {
        (void)m_container.read(appRouterProvider)->push(QStringLiteral("/downloaded_course_detail"), slug);
    };
    // The confirm callback captures only the container and the slug, not the screen or the cell,
    // since apply may have deleted both by the time it runs.
    cell->onLongPress = [this, slug, courseName] {
        state::Container *container = &m_container;
        ConfirmationDialog::open(this, deleteCourseConfirmationTexts(courseName), AppTheme::colors().error(),
                                 [container, slug] { startRemovingDownloadedCourse(*container, slug); });
    };
    return cell;
}

void DownloadsScreen::retranslate() {
    const AppLocalizations &l10n = AppLocalizations::of(locale());
    // Only the title is set here; the cell texts are rebuilt through apply.
    m_title->setText(l10n.downloadsScreenAppBarTitle());
}

void DownloadsScreen::changeEvent(QEvent *event) {
    ScreenFrame::changeEvent(event);
    if (event->type() == QEvent::LocaleChange) {
        retranslate();
        // The cells hold texts localized at build time, so they are rebuilt from the stored list.
        apply(m_courses);
    }
}
