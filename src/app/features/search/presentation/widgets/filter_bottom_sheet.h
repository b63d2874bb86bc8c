#pragma once

#include <memory>
#include <optional>

#include <QCoroTask>
#include <QWidget>

#include "core/api/pagination/paginated_state.h"
#include "features/categories/models/category.h"
#include "features/search/models/course_filter_state.h"
#include "state/subscription.h"

namespace state {
class Container;
}
class AppFilledButton;
class AppTextButton;
class FilterChipList;
class FilterToggleRow;
class QLabel;
class QScrollArea;

// The filter of the search as a bottom sheet. It edits a draft, copied from
// the filter in force when the sheet is made; "Apply filters" writes the
// draft into the filter and reloads the search, "Reset" empties both and
// reloads; any other way of closing drops the draft.
//
// The sheet opens at 75 % of the height; dragging it with the mouse resizes
// it between 40 % and 92 %, and dragging it well below 40 % closes it.
class FilterBottomSheet final : public QWidget {
    Q_OBJECT

public:
    static constexpr qreal initialFraction = 0.75;
    static constexpr qreal minFraction = 0.40;
    static constexpr qreal maxFraction = 0.92;
    // How far below the smallest size a drag must end to close the sheet.
    static constexpr qreal dismissBelow = 0.10;

    explicit FilterBottomSheet(state::Container &container, QWidget *parent = nullptr);
    ~FilterBottomSheet() override;

    // Opens a sheet over the page that holds `context`; completes when it
    // closes.
    static QCoro::Task<> show(QWidget *context, state::Container &container);
    using QWidget::show;

    const CourseFilterState &draft() const { return m_draft; }
    qreal heightFraction() const { return m_fraction; }
    FilterChipList *categoryChips() const { return m_categoryChips; }
    FilterChipList *subcategoryChips() const { return m_subcategoryChips; }
    // Shown only while the draft has a category.
    QWidget *subcategorySection() const { return m_subcategorySection; }
    FilterToggleRow *trendingRow() const { return m_trending; }
    FilterToggleRow *popularRow() const { return m_popular; }
    AppFilledButton *applyButton() const { return m_apply; }
    AppTextButton *resetButton() const { return m_reset; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    using CategoryState = PaginatedState<std::shared_ptr<const Category>>;

    void chooseCategory(qint64 id);
    void chooseSubcategory(qint64 id);
    void setDraft(CourseFilterState draft);
    // Shows the draft: the chips' selection, the subcategories of its
    // category (asked for when that category changes) and the switches.
    void present();
    void followSubcategories();
    void apply();
    void reset();
    void closeSheet();
    void setFraction(qreal fraction);
    void retranslate();

    state::Container &m_container;
    CourseFilterState m_draft;
    CategoryState m_categories;
    CategoryState m_subcategories;
    std::optional<qint64> m_subcategoriesOf;
    state::Subscription m_categoriesWatch;
    state::Subscription m_subcategoriesWatch;

    qreal m_fraction = initialFraction;
    bool m_dragging = false;
    qreal m_dragStartY = 0;
    qreal m_dragStartFraction = initialFraction;
    qreal m_wantedFraction = initialFraction;

    QLabel *m_title;
    AppTextButton *m_reset;
    QScrollArea *m_scroll;
    QLabel *m_categoryTitle;
    FilterChipList *m_categoryChips;
    QWidget *m_subcategorySlot;
    QWidget *m_subcategorySection;
    QLabel *m_subcategoryTitle;
    FilterChipList *m_subcategoryChips;
    QLabel *m_courseTypeTitle;
    FilterToggleRow *m_trending;
    FilterToggleRow *m_popular;
    AppFilledButton *m_apply;
};
