/*
 * Shows the parts of the search filter in force as removable, pill-shaped chips that wrap over
 * several lines under the search bar. ActiveFilterChips listens to the filter, and present
 * rebuilds the ordered chip list, reusing chips whose part is still set and scheduling the others
 * for deletion. A chip's cross calls clear, which changes the filter through its notifier and
 * reloads the search list if that list exists; the new filter then comes back through present.
 * followNames learns category and subcategory names from the filter sheet's lists into m_names,
 * and rename writes them into the chips. arrange lays the chips out by hand, both to place them
 * and to answer heightForWidth.
 */
#include "features/search/presentation/widgets/active_filter_chips.h"

#include <algorithm>
#include <memory>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

#include "core/api/pagination/paginated_state.h"
#include "core/design_system/app_theme.h"
#include "core/widgets/app_icon.h"
#include "core/widgets/app_text.h"
#include "core/widgets/mirrored_margins.h"
#include "features/categories/models/category.h"
#include "features/categories/presentation/filter_categories_notifiers.h"
#include "features/search/presentation/course_filter_state_notifier.h"
#include "features/search/presentation/search_courses_notifier.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"

namespace {

// These are, in pixels, the chip height, the gap between chips and between lines, the side margin
// of the strip and the room below the last line.
constexpr int kAfcHeight = 32;
constexpr int kAfcSpacing = 8;
constexpr int kAfcSide = 16;
constexpr int kAfcBottom = 8;

using AfcCategories = PaginatedState<std::shared_ptr<const Category>>;

} // namespace

ActiveFilterChip::ActiveFilterChip(Part part, QWidget *parent)
    : QWidget(parent), m_part(part),
      m_label(appText(AppTextStyle::workSans14pxMedium(), this, {.colour = AppTheme::primary(), .wordWrap = false})),
      m_remove(new QToolButton(this))
{
    setObjectName(QStringLiteral("activeFilterChip"));
    setFixedHeight(kAfcHeight);
    m_remove->setObjectName(QStringLiteral("removeFilter"));
    m_remove->setAutoRaise(true);
    m_remove->setCursor(Qt::PointingHandCursor);
    m_remove->setFixedSize(24, 24);
    m_remove->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    auto *cross = new QHBoxLayout(m_remove);
    cross->setContentsMargins(0, 0, 0, 0);
    AppIcon *icon = AppIcon::asset(QStringLiteral("assets/icons/close.svg"), 16, AppTheme::primary(), std::nullopt,
                                   std::nullopt, m_remove);
    // The icon lets mouse input pass through, so the whole 24 by 24 button takes the click.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    cross->addWidget(icon, 0, Qt::AlignCenter);
    auto *row = new QHBoxLayout(this);
    // Less room on the button's side (the end): its own box has some.
    MirroredMargins::apply(row, QMargins(12, 0, 4, 0));
    row->setSpacing(4);
    row->addWidget(m_label, 0, Qt::AlignVCenter);
    row->addWidget(m_remove, 0, Qt::AlignVCenter);
}

QString ActiveFilterChip::text() const
{
    return m_label->text();
}

void ActiveFilterChip::setText(const QString &text)
{
    m_label->setText(text);
    // The removal label is built from the chip's own text, so the button's tooltip and accessible
    // name follow every change of that text.
    const QString remove = AppLocalizations::of(locale()).searchScreenRemoveFilterLabel(text);
    m_remove->setToolTip(remove);
    m_remove->setAccessibleName(remove);
    updateGeometry();
}

QSize ActiveFilterChip::sizeHint() const
{
    // The width comes from the label-and-button layout, while the height is always the fixed chip
    // height.
    return {layout()->sizeHint().width(), kAfcHeight};
}

void ActiveFilterChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The shape is inset by half a pixel so the 1-pixel border falls inside the widget. A corner
    // radius of half the height gives the chip round ends.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kAfcHeight / 2.0, kAfcHeight / 2.0);
    QColor fill = AppTheme::primary();
    fill.setAlpha(0x1A);
    painter.fillPath(shape, fill);
    painter.setPen(QPen(AppTheme::primary(), 1));
    painter.drawPath(shape);
}

ActiveFilterChips::ActiveFilterChips(state::Container &container, QWidget *parent)
    : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("activeFilterChips"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Height for width is used because the number of lines depends on how many chips fit across
    // the given width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Every filter change, including one caused by a chip's own cross, is passed to present.
    m_filterWatch = container.listen(
        courseFilterStateNotifierProvider,
        [this](const CourseFilterState *, const CourseFilterState &next) { present(next); }, true);
}

ActiveFilterChip *ActiveFilterChips::chip(ActiveFilterChip::Part part) const
{
    for (ActiveFilterChip *shown : m_chips)
        if (shown->part() == part)
            return shown;
    return nullptr;
}

void ActiveFilterChips::present(const CourseFilterState &filter)
{
    m_filter = filter;
    using Part = ActiveFilterChip::Part;
    // A subcategory chip needs its category to be set as well. The two type chips show only when
    // their flag is true.
    const QList<std::pair<Part, bool>> parts{{Part::category, filter.categoryId.has_value()},
                                             {Part::subcategory, filter.categoryId && filter.subcategoryId},
                                             {Part::trending, filter.isTrending == true},
                                             {Part::popular, filter.isPopular == true}};
    // Kept in the filter's order; a chip whose part went is dropped later,
    // as its own button may be what cleared it.
    QList<ActiveFilterChip *> chips;
    for (const auto &[part, inForce] : parts) {
        ActiveFilterChip *existing = chip(part);
        if (!inForce) {
            if (existing) {
                existing->hide();
                // deleteLater rather than delete, because this can run from inside the chip's own
                // clicked signal, by way of clear and the filter listener.
                existing->deleteLater();
            }
            continue;
        }
        if (!existing) {
            existing = new ActiveFilterChip(part, this);
            connect(existing->removeButton(), &QToolButton::clicked, this, [this, part] { clear(part); });
            existing->show();
        }
        chips.append(existing);
    }
    m_chips = chips;
    // An empty chip list hides the whole strip, so it takes no room under the search bar.
    setVisible(!m_chips.isEmpty());
    followNames();
    rename();
    updateGeometry();
    // The chips are placed right away at the current width instead of waiting for the next resize.
    arrange(width(), true);
}

void ActiveFilterChips::clear(ActiveFilterChip::Part part)
{
    CourseFilterStateNotifier &filter = m_container.notifier(courseFilterStateNotifierProvider);
    switch (part) {
    case ActiveFilterChip::Part::category:
        // Its subcategory goes with it.
        filter.updateCategory(std::nullopt);
        break;
    case ActiveFilterChip::Part::subcategory:
        filter.updateSubcategory(std::nullopt);
        break;
    case ActiveFilterChip::Part::trending:
        filter.updateIsTrending(false);
        break;
    case ActiveFilterChip::Part::popular:
        filter.updateIsPopular(false);
        break;
    }
    // Not waited for: the list shows its loading state meanwhile.
    if (m_container.exists(searchCoursesNotifierProvider))
        (void)m_container.notifier(searchCoursesNotifierProvider).applyFilters();
}

// Asks the sheet's lists only for a name not known yet, and lets them go
// once it came (the sheet asks anew when it opens).
void ActiveFilterChips::followNames()
{
    // learn stores every category name of a loaded page into m_names. It returns false while the
    // list holds no data.
    const auto learn = [this](const AfcCategories &list) {
        const auto *page = list.data.valueOrNull();
        if (page == nullptr)
            return false;
        for (const std::shared_ptr<const Category> &category : page->data())
            m_names.insert(category->id, category->name);
        return true;
    };
    // The categories list is watched only while a category is set and its name is unknown;
    // otherwise the watch is released.
    const bool needCategory = m_filter.categoryId && !m_names.contains(*m_filter.categoryId);
    if (!needCategory)
        m_categoriesWatch.reset();
    else if (!m_categoriesWatch)
        m_categoriesWatch = m_container.listen(
            filterCategoriesNotifierProvider,
            [this, learn](const AfcCategories *, const AfcCategories &next) {
                // While the list is loading or has no data, this waits for a later update.
                if (next.data.isLoading() || !learn(next))
                    return;
                rename();
                // Not from inside its own callback.
                QTimer::singleShot(0, this, [this] { followNames(); });
            },
            true);
    // Subcategories are listed per category, so the watch is keyed by the current category id.
    // There is no key when no subcategory is set.
    const std::optional<qint64> of = m_filter.subcategoryId ? m_filter.categoryId : std::nullopt;
    const bool needSubcategory = of && !m_names.contains(*m_filter.subcategoryId);
    // A watch kept for another category, say category 3 when the filter now holds 5, is dropped so
    // that a fresh one is made for 5.
    if (!needSubcategory || m_subcategoriesOf != of) {
        m_subcategoriesWatch.reset();
        m_subcategoriesOf.reset();
    }
    if (needSubcategory && !m_subcategoriesWatch) {
        m_subcategoriesOf = of;
        m_subcategoriesWatch = m_container.listen(
            filterSubcategoriesNotifierProvider(*of),
            [this, learn](const AfcCategories *, const AfcCategories &next) {
                if (next.data.isLoading() || !learn(next))
                    return;
                rename();
                QTimer::singleShot(0, this, [this] { followNames(); });
            },
            true);
    }
}

void ActiveFilterChips::rename()
{
    const AppLocalizations &texts = AppLocalizations::of(locale());
    const auto named = [this](const std::optional<qint64> &id, const QString &kind) {
        // While a name is unknown, the chip shows the generic label of its kind. The real name
        // replaces it once learn has stored it.
        return id && m_names.contains(*id) ? m_names.value(*id) : kind;
    };
    for (ActiveFilterChip *shown : std::as_const(m_chips)) {
        switch (shown->part()) {
        case ActiveFilterChip::Part::category:
            shown->setText(named(m_filter.categoryId, texts.filterBottomSheetCategoryLabel()));
            break;
        case ActiveFilterChip::Part::subcategory:
            shown->setText(named(m_filter.subcategoryId, texts.filterBottomSheetSubcategoryLabel()));
            break;
        case ActiveFilterChip::Part::trending:
            shown->setText(texts.filterBottomSheetTrendingLabel());
            break;
        case ActiveFilterChip::Part::popular:
            shown->setText(texts.filterBottomSheetPopularLabel());
            break;
        }
    }
    updateGeometry();
    arrange(width(), true);
}

int ActiveFilterChips::arrange(int width, bool place) const
{
    if (m_chips.isEmpty())
        return 0;
    // This is the width left between the two side margins, never below zero.
    const int room = std::max(0, width - 2 * kAfcSide);
    int x = 0;
    int y = 0;
    for (ActiveFilterChip *shown : m_chips) {
        // A chip wider than the room is cut down to the room.
        const int w = std::min(shown->sizeHint().width(), room);
        // A line breaks only when it already holds a chip, so an overlong chip takes a line of its
        // own. For example, with room 358 and chips 120, 150 and 100 wide, x goes 0, 128, 286;
        // then 286 + 100 > 358, so the third chip wraps to y 40.
        if (x > 0 && x + w > room) {
            x = 0;
            y += kAfcHeight + kAfcSpacing;
        }
        if (place) {
            // From the reading start.
            const int left = isRightToLeft() ? width - kAfcSide - x - w : kAfcSide + x;
            shown->setGeometry(left, y, w, kAfcHeight);
        }
        x += w + kAfcSpacing;
    }
    // The returned height covers the last line plus the bottom room; two lines give 40 + 32 + 8 =
    // 80.
    return y + kAfcHeight + kAfcBottom;
}

int ActiveFilterChips::heightForWidth(int width) const
{
    return arrange(width, false);
}

QSize ActiveFilterChips::sizeHint() const
{
    const int width = 390;
    return {width, heightForWidth(width)};
}

void ActiveFilterChips::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange(width(), true);
}

void ActiveFilterChips::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A locale change rebuilds the chip texts in the new language, and a direction change places
    // the chips again mirrored.
    if (event->type() == QEvent::LocaleChange)
        rename();
    else if (event->type() == QEvent::LayoutDirectionChange)
        arrange(width(), true);
}
