/*
 * Builds the filter sheet as a column: drag handle, title row with Reset, a scrolling list of
 * category chips, subcategory chips and two type switches, and Apply at the bottom. Every edit
 * goes through setDraft into m_draft, and present() then redraws the list from the draft.
 * followSubcategories() swaps the subcategory subscription only when the draft's category changes.
 * Apply and Reset write into the course filter notifier, start a search reload without waiting for
 * it, and close the page. Mouse drags change m_fraction, which sizeHint turns into a height for
 * the overlay page.
 */
#include "features/search/presentation/widgets/filter_bottom_sheet.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/widgets/accessibility.h"
#include "core/design_system/app_theme.h"
#include "core/routes/navigator.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_text.h"
#include "core/widgets/mirrored_margins.h"
#include "features/categories/presentation/filter_categories_notifiers.h"
#include "features/search/presentation/course_filter_state_notifier.h"
#include "features/search/presentation/search_courses_notifier.h"
#include "features/search/presentation/widgets/filter_chip_list.h"
#include "features/search/presentation/widgets/filter_toggle_row.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"

namespace {

constexpr int kCornerRadius = 16;
// Used both by the subcategory layout and by the slot's minimum height in retranslate(), so the
// two stay in step.
constexpr int kSubcategoryTopMargin = 4;
constexpr int kSubcategorySpacing = 12;

// The small bar at the top that shows the sheet can be dragged.
class HandleBar final : public QWidget {
public:
    explicit HandleBar(QWidget *parent) : QWidget(parent) { setFixedHeight(20); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::colors().gray400());
        // A 40 by 4 pill, centred and 8 pixels from the top of the 20-pixel bar; for a width of
        // 390 it runs from x 175 to 215.
        painter.drawRoundedRect(QRectF(width() / 2.0 - 20, 8, 40, 4), 2, 2);
    }
};

QLabel *sectionTitle(QWidget *parent)
{
    return appText(AppTextStyle::workSans16pxSemibold(), parent, {.wordWrap = false});
}

QList<std::shared_ptr<const Category>> firstPage(const PaginatedState<std::shared_ptr<const Category>> &state)
{
    // Only the first loaded page is shown; while the state holds no value, the list is empty.
    const auto *page = state.data.valueOrNull();
    return page ? page->data() : QList<std::shared_ptr<const Category>>();
}

} // namespace

FilterBottomSheet::FilterBottomSheet(state::Container &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_draft(container.read(courseFilterStateNotifierProvider))
{
    setObjectName(QStringLiteral("filterBottomSheet"));
    setCursor(Qt::ArrowCursor);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new HandleBar(this));

    auto *header = new QHBoxLayout;
    m_title = appText(AppTextStyle::workSans20pxSemibold(), this, {.wordWrap = false});
    header->addWidget(m_title, 1);
    // The buttons and titles start without text; retranslate() fills every one of them.
    m_reset = new AppTextButton(QString(), [this] { reset(); }, std::nullopt, this);
    m_reset->setObjectName(QStringLiteral("filterResetButton"));
    header->addWidget(m_reset);
    column->addLayout(header);
    MirroredMargins::apply(header, QMargins(16, 4, 8, 8));

    auto *divider = new QFrame(this);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(AppTheme::colors().gray300().name()));
    column->addWidget(divider);

    // The list: categories, the chosen category's subcategories, the types.
    auto *list = new QWidget;
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(16, 16, 16, 16);
    rows->setSpacing(12);
    m_categoryTitle = sectionTitle(list);
    rows->addWidget(m_categoryTitle);
    m_categoryChips = new FilterChipList([this](qint64 id) { chooseCategory(id); }, list);
    m_categoryChips->setObjectName(QStringLiteral("categoryChips"));
    rows->addWidget(m_categoryChips);

    // The subcategories come and go with the chosen category inside a slot
    // that keeps their first row's room, so that the rows below do not move
    // under the pointer.
    m_subcategorySlot = new QWidget(list);
    auto *slotColumn = new QVBoxLayout(m_subcategorySlot);
    slotColumn->setContentsMargins(0, 0, 0, 0);
    m_subcategorySection = new QWidget(m_subcategorySlot);
    slotColumn->addWidget(m_subcategorySection);
    // The stretch keeps the section at the top of the slot while the slot's minimum height is
    // larger than the section.
    slotColumn->addStretch(1);
    auto *subRows = new QVBoxLayout(m_subcategorySection);
    subRows->setContentsMargins(0, kSubcategoryTopMargin, 0, 0);
    subRows->setSpacing(kSubcategorySpacing);
    m_subcategoryTitle = sectionTitle(m_subcategorySection);
    subRows->addWidget(m_subcategoryTitle);
    m_subcategoryChips = new FilterChipList([this](qint64 id) { chooseSubcategory(id); }, m_subcategorySection);
    m_subcategoryChips->setObjectName(QStringLiteral("subcategoryChips"));
    subRows->addWidget(m_subcategoryChips);
    rows->addWidget(m_subcategorySlot);

    rows->addSpacing(4);
    m_courseTypeTitle = sectionTitle(list);
    rows->addWidget(m_courseTypeTitle);
    m_trending = new FilterToggleRow(
        [this](bool on) {
            CourseFilterState next = m_draft;
            // A switch sets true or clears the value, never false, so "off" means no filter on
            // that type rather than "only the others".
            next.isTrending = on ? std::optional<bool>(true) : std::nullopt;
            setDraft(next);
        },
        list);
    m_trending->setObjectName(QStringLiteral("trendingRow"));
    rows->addWidget(m_trending);
    m_popular = new FilterToggleRow(
        [this](bool on) {
            CourseFilterState next = m_draft;
            next.isPopular = on ? std::optional<bool>(true) : std::nullopt;
            setDraft(next);
        },
        list);
    m_popular->setObjectName(QStringLiteral("popularRow"));
    rows->addWidget(m_popular);
    rows->addStretch(1);

    m_scroll = new QScrollArea(this);
    Accessibility::setRole(m_scroll, QAccessible::Pane);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The list follows the viewport's width, so the chip lists wrap to it and never need a
    // horizontal bar.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: white; }"));
    m_scroll->setWidget(list);
    column->addWidget(m_scroll, 1);

    auto *bottom = new QVBoxLayout;
    bottom->setContentsMargins(16, 8, 16, 16);
    m_apply = new AppFilledButton(QString(), [this] { apply(); }, this);
    m_apply->setObjectName(QStringLiteral("filterApplyButton"));
    m_apply->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    bottom->addWidget(m_apply);
    column->addLayout(bottom);

    // Run before the first present() so that the slot's minimum height is already set when the
    // chips are laid out.
    retranslate();

    // Held while the sheet is open: closing it drops the list, and the next
    // sheet asks for it anew.
    m_categoriesWatch = container.listen(
        filterCategoriesNotifierProvider,
        [this](const CategoryState *, const CategoryState &next) {
            m_categories = next;
            present();
        },
        true);
    // Draws the copied draft once the widgets exist; if the filter in force already has a
    // category, this also starts watching its subcategories.
    present();
}

FilterBottomSheet::~FilterBottomSheet() = default;

QCoro::Task<> FilterBottomSheet::show(QWidget *context, state::Container &container)
{
    Navigator *navigator = Navigator::of(context);
    // Without a navigator above `context`, no sheet is made and the task ends at once.
    if (!navigator)
        co_return;
    OverlayOptions options;
    options.placement = OverlayOptions::Placement::Bottom;
    co_await navigator->pushOverlay(new FilterBottomSheet(container), options);
}

void FilterBottomSheet::chooseCategory(qint64 id)
{
    CourseFilterState next = m_draft;
    // Choosing the chosen category again clears it: draft 3, chip 3 gives none, chip 5 gives 5.
    // Either way the subcategory belonged to the old choice, so it is dropped.
    next.categoryId = m_draft.categoryId == id ? std::nullopt : std::optional<qint64>(id);
    next.subcategoryId.reset();
    setDraft(next);
}

void FilterBottomSheet::chooseSubcategory(qint64 id)
{
    CourseFilterState next = m_draft;
    // The same toggle: the chosen subcategory's chip clears it.
    next.subcategoryId = m_draft.subcategoryId == id ? std::nullopt : std::optional<qint64>(id);
    setDraft(next);
}

void FilterBottomSheet::setDraft(CourseFilterState draft)
{
    m_draft = std::move(draft);
    present();
}

void FilterBottomSheet::present()
{
    // Run first, so that for a new category m_subcategories is already back to its initial state
    // and the old category's chips are not drawn under the new one.
    followSubcategories();
    m_categoryChips->setChoices(firstPage(m_categories), m_draft.categoryId, m_categories.data.isLoading());
    // While no category is chosen, the hidden section keeps whatever chips it had; they are
    // rebuilt when a category is chosen again.
    m_subcategorySection->setVisible(m_draft.categoryId.has_value());
    if (m_draft.categoryId)
        m_subcategoryChips->setChoices(firstPage(m_subcategories), m_draft.subcategoryId,
                                       m_subcategories.data.isLoading());
    // `== true` makes both an unset and a false value show as off.
    m_trending->setOn(m_draft.isTrending == true);
    m_popular->setOn(m_draft.isPopular == true);
}

// The subcategories of the draft's category, asked for when it is chosen;
// those of the category before are dropped.
void FilterBottomSheet::followSubcategories()
{
    // Optionals compare by value, so the same category, or none twice, leaves the watch as it is.
    if (m_subcategoriesOf == m_draft.categoryId)
        return;
    m_subcategoriesOf = m_draft.categoryId;
    // The old watch is dropped before the state is cleared, so a late answer for the old category
    // can no longer write into m_subcategories.
    m_subcategoriesWatch.reset();
    m_subcategories = CategoryState::initial();
    if (!m_draft.categoryId)
        return;
    m_subcategoriesWatch = m_container.listen(
        filterSubcategoriesNotifierProvider(*m_draft.categoryId),
        [this](const CategoryState *, const CategoryState &next) {
            // Only the subcategory chips are redrawn here; the rest of the sheet is unchanged by
            // this list.
            m_subcategories = next;
            if (m_draft.categoryId)
                m_subcategoryChips->setChoices(firstPage(m_subcategories), m_draft.subcategoryId,
                                               m_subcategories.data.isLoading());
        },
        true);
}

void FilterBottomSheet::apply()
{
    // In this order, so that the filter ends up equal to the draft.
    CourseFilterStateNotifier &filter = m_container.notifier(courseFilterStateNotifierProvider);
    filter.updateCategory(m_draft.categoryId);
    filter.updateSubcategory(m_draft.subcategoryId);
    // These take a plain bool: an unset draft value goes as false.
    filter.updateIsTrending(m_draft.isTrending == true);
    filter.updateIsPopular(m_draft.isPopular == true);
    // Not waited for: the list shows its loading state meanwhile.
    if (m_container.exists(searchCoursesNotifierProvider))
        (void)m_container.notifier(searchCoursesNotifierProvider).applyFilters();
    closeSheet();
}

void FilterBottomSheet::reset()
{
    // The draft is emptied as well, so the sheet shows no filter until the page closes.
    m_draft = CourseFilterState{};
    m_container.notifier(courseFilterStateNotifierProvider).reset();
    if (m_container.exists(searchCoursesNotifierProvider))
        (void)m_container.notifier(searchCoursesNotifierProvider).applyFilters();
    closeSheet();
}

void FilterBottomSheet::closeSheet()
{
    if (Navigator *navigator = Navigator::of(this))
        navigator->closePage(parentWidget());
}

QSize FilterBottomSheet::sizeHint() const
{
    const QWidget *page = parentWidget();
    if (!page)
        return {390, 600};
    // The width follows the page; for example a page 800 high at 0.75 gives 600.
    return {page->width(), qRound(page->height() * m_fraction)};
}

void FilterBottomSheet::setFraction(qreal fraction)
{
    const qreal bounded = std::clamp(fraction, minFraction, maxFraction);
    // Tiny or no-op changes leave the layout alone.
    if (qFuzzyCompare(bounded, m_fraction))
        return;
    m_fraction = bounded;
    // The overlay page places the sheet anew from its size hint.
    updateGeometry();
}

void FilterBottomSheet::mousePressEvent(QMouseEvent *event)
{
    // Every press is accepted, even with other buttons, so clicks on the sheet's empty parts do
    // not pass through to the page behind it.
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    m_dragStartY = event->globalPosition().y();
    m_dragStartFraction = m_fraction;
    // Set to the current size so that a press and release without a move cannot close the sheet
    // with a value from an earlier drag.
    m_wantedFraction = m_fraction;
}

void FilterBottomSheet::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    const QWidget *page = parentWidget();
    if (!m_dragging || !page || page->height() <= 0)
        return;
    // Dragging up grows the sheet. With a page 800 high, a start at 0.75 and the pointer 400
    // pixels lower, this gives 0.75 − 0.5 = 0.25; setFraction shows 0.40, but the unclamped value
    // is kept for the release.
    m_wantedFraction = m_dragStartFraction - (event->globalPosition().y() - m_dragStartY) / page->height();
    setFraction(m_wantedFraction);
}

void FilterBottomSheet::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (!m_dragging)
        return;
    m_dragging = false;
    // Dragged down past its smallest size: the sheet goes, and the draft.
    if (m_wantedFraction < minFraction - dismissBelow)
        closeSheet();
}

void FilterBottomSheet::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The rectangle reaches one radius below the widget, so the bottom corners fall outside it and
    // only the top ones are rounded.
    shape.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, kCornerRadius), kCornerRadius, kCornerRadius);
    painter.fillPath(shape, AppTheme::colors().white());
}

void FilterBottomSheet::retranslate()
{
    const AppLocalizations &l10n = AppLocalizations::of(locale());
    m_title->setText(l10n.filterBottomSheetTitle());
    m_reset->setText(l10n.filterBottomSheetResetButtonLabel());
    m_categoryTitle->setText(l10n.filterBottomSheetCategoryLabel());
    m_subcategoryTitle->setText(l10n.filterBottomSheetSubcategoryLabel());
    m_courseTypeTitle->setText(l10n.filterBottomSheetCourseTypeLabel());
    m_trending->setLabel(l10n.filterBottomSheetTrendingLabel());
    m_popular->setLabel(l10n.filterBottomSheetPopularLabel());
    m_apply->setText(l10n.filterBottomSheetApplyFiltersButtonLabel());
    // The new labels change their buttons' widths, so the layout must ask for their size hints
    // again.
    m_reset->updateGeometry();
    m_apply->updateGeometry();
    // The title's line, as tall as its language's font needs.
    m_subcategorySlot->setMinimumHeight(kSubcategoryTopMargin + m_subcategoryTitle->sizeHint().height() +
                                        kSubcategorySpacing + FilterChipList::oneRowHeight());
}

void FilterBottomSheet::changeEvent(QEvent *event)
{
    // The base class handles the event first; only a locale change needs the texts set again.
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LocaleChange)
        retranslate();
}
