/*
 * Builds the Search tab around a paginated list of course cards bound to the search notifier. The
 * list's own header is replaced by the search bar and the chips of the active filter. The bar
 * sends the typed text to the notifier and opens the filter sheet. Once the list exists, a
 * listener on whether the filter is empty marks the bar's filter icon.
 */
#include "features/search/presentation/search_screen.h"

#include <QLineEdit>

#include "core/api/pagination/widgets/lazy_item_view.h"
#include "core/api/pagination/widgets/paginated_list_widget.h"
#include "core/routes/app_router.h"
#include "core/widgets/accessibility.h"
#include "features/courses/presentation/widgets/course_card.h"
#include "features/courses/presentation/widgets/course_card_grid.h"
#include "features/search/presentation/course_filter_state_notifier.h"
#include "features/search/presentation/search_courses_notifier.h"
#include "features/search/presentation/widgets/active_filter_chips.h"
#include "features/search/presentation/widgets/empty_search_view.h"
#include "features/search/presentation/widgets/filter_bottom_sheet.h"
#include "features/search/presentation/widgets/search_filter_bar.h"
#include "generated/l10n/app_localizations.h"
#include "state/clock_provider.h"
#include "state/container.h"

namespace {
using CourseItem = std::shared_ptr<const Course>;
using CourseList = PaginatedListWidget<CourseItem>;
} // namespace

SearchScreen::SearchScreen(state::Container &container, QWidget *parent)
    : ScreenFrame(parent), m_list(nullptr)
{
    setObjectName(QStringLiteral("searchScreen"));
    // The lambdas below capture this pointer to the container.
    state::Container *c = &container;

    CourseList::Options options;
    // Our own search row in place of the list's: it has the filter icon and
    // its own debounce.
    options.headerBuilder = [this, c](QWidget *) -> QList<QWidget *> {
        // m_bar and m_chips are set only when the list runs this builder; until then they stay
        // null.
        m_bar = new SearchFilterBar(
            c->read(state::clockProvider),
            [c](const QString &text) { (void)c->notifier(searchCoursesNotifierProvider).search(text); },
            [this, c] { (void)FilterBottomSheet::show(this, *c); });
        m_chips = new ActiveFilterChips(*c);
        return {m_bar, m_chips};
    };
    // Read when the empty page comes: the filter may have changed since.
    options.emptyBuilder = [c](const QString &) -> QWidget * {
        // An empty filter gives the plain empty view. If any part of the filter is set, the view
        // offers a clear action, which resets the filter and reloads page 1.
        if (c->read(courseFilterStateNotifierProvider) == CourseFilterState{})
            return new EmptySearchView;
        return new EmptySearchView([c] {
            c->notifier(courseFilterStateNotifierProvider).reset();
            (void)c->notifier(searchCoursesNotifierProvider).applyFilters();
        });
    };
    options.gridDelegate = courseCardGrid();
    m_list = new CourseList(
        container, searchCoursesNotifierProvider,
        [c](QWidget *, const CourseItem &course, int, const QString &) -> QWidget * {
            // The slug is copied out so the click handler holds only the slug and not the whole
            // course.
            const QString slug = course->slug;
            return new CourseCard(*c, false, course, [c, slug] {
                // The task completes when the details are popped; nothing waits.
                (void)c->read(appRouterProvider)->push(QStringLiteral("/course_details"), slug);
            });
        },
        std::move(options));
    m_list->setObjectName(QStringLiteral("searchResults"));
    // The results are named as such, not by the first card's first line.
    if (LazyItemView *results = m_list->itemView())
        Accessibility::setName(results, [](const AppLocalizations &texts) { return texts.a11ySearchResultsLabel(); });
    setBody(m_list, {.side = 0, .top = 8, .bottom = 0}, Scrolling::None);
    // The check guards against a header builder that has not run while the list was built. In that
    // case nothing is listened to.
    if (m_bar != nullptr) {
        setFirstField(m_bar->field());
        // The selected value is only whether the filter is non-empty, so the bar hears of a change
        // only when that flips.
        m_filter = container.listen(
            courseFilterStateNotifierProvider.select([](const CourseFilterState &s) { return s != CourseFilterState{}; }),
            [this](const bool *, const bool &active) { m_bar->setFilterActive(active); }, true);
    }
}
