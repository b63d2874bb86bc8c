/*
 * Builds one home section's screen: an app bar with a localized title over a two-column grid fed
 * by that section's paginated notifier. Each tile opens its category's courses through the
 * container. The title is filled at construction and again on each locale change.
 */
#include "features/categories/presentation/all_course_categories_screen.h"

#include <QEvent>
#include <QLabel>

#include "core/api/pagination/widgets/paginated_list_widget.h"
#include "core/widgets/app_app_bar.h"
#include "core/widgets/app_text.h"
#include "features/categories/presentation/all_course_categories_notifier.h"
#include "features/categories/presentation/open_category_courses.h"
#include "features/categories/presentation/widgets/course_category_item.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"

namespace {

using CategoryItem = std::shared_ptr<const Category>;
using CategoryGrid = PaginatedListWidget<CategoryItem>;

// The grid is created without a parent; the constructor passes it to setBody.
PaginatedListWidgetBase *categoryGrid(state::Container &container, qint64 sectionId)
{
    // The container is captured by pointer in the item builder and every tap callback, so it must
    // outlive the grid and all its tiles.
    state::Container *c = &container;
    CategoryGrid::Options options;
    // The header builder returns no widgets, so nothing sits above the tiles.
    options.headerBuilder = [](QWidget *) { return QList<QWidget *>{}; };
    options.gridDelegate = GridDelegate{.crossAxisCount = 2, .mainAxisSpacing = 12, .crossAxisSpacing = 12,
                                        .childAspectRatio = 1, .maxCrossAxisExtent = 220};
    return new CategoryGrid(
        container, allCourseCategoriesNotifierProvider(sectionId),
        [c](QWidget *, const CategoryItem &category, int, const QString &) -> QWidget * {
            // Each tap callback holds its own copy of the shared_ptr, so the category stays alive
            // as long as the callback does.
            return new CourseCategoryItem(*c, category, [c, category] { openCategoryCourses(*c, *category); });
        },
        std::move(options));
}

} // namespace

// m_title is created without a parent and handed to the app bar below; m_list is built before the
// body is set.
AllCourseCategoriesScreen::AllCourseCategoriesScreen(state::Container &container, qint64 sectionId, QWidget *parent)
    : ScreenFrame(parent), m_sectionId(sectionId),
      m_title(appText(AppTextStyle::workSans20pxSemibold(), nullptr, {.wordWrap = false})),
      m_list(categoryGrid(container, sectionId))
{
    setObjectName(QStringLiteral("allCourseCategoriesScreen"));
    setAppBar(new AppAppBar(container, m_title, true));
    m_list->setObjectName(QStringLiteral("allCourseCategoriesGrid"));
    // No side or bottom inset and 8 on top; the frame adds no scrolling around the grid.
    setBody(m_list, {.side = 0, .top = 8, .bottom = 0}, Scrolling::None);
    // The title starts empty; this gives it its first text from the current locale.
    retranslate();
}

void AllCourseCategoriesScreen::retranslate()
{
    m_title->setText(AppLocalizations::of(locale()).categoriesScreenAppBarTitle());
}

void AllCourseCategoriesScreen::changeEvent(QEvent *event)
{
    // The base handler runs first; only a LocaleChange then refreshes the title.
    ScreenFrame::changeEvent(event);
    if (event->type() == QEvent::LocaleChange)
        retranslate();
}
