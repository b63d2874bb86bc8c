// What features/search shows: the Search tab with its results, with a
// filter in force that finds nothing, and the filter sheet with a category
// chosen.

#include "features/categories/data/filter_lists_api.h"
#include "features/search/presentation/course_filter_state_notifier.h"
#include "features/search/presentation/search_screen.h"
#include "features/search/presentation/widgets/filter_bottom_sheet.h"
#include "gallery.h"
#include "sample_courses.h"
#include "sample_images.h"
#include "screen_host.h"
#include "support/course_test_support.h"

namespace {

using course_test::json;

// Ids run up from firstId in list order. Five names from 1 give ids 1 to 5, and two names from 11
// give 11 and 12. Every item shares category.svg as its image.
CategoryPage samplePage(const std::vector<std::pair<const char *, const char *>> &names, int firstId, bool arabic)
{
    json items = json::array();
    int id = firstId;
    for (const auto &[en, ar] : names)
        items.push_back({{"id", id++},
                         {"name", arabic ? ar : en},
                         {"image", gallery::sampleImageUrl(QStringLiteral("category.svg")).toStdString()}});
    return CategoryPage::fromJson(course_test::pageJson(items), Category::fromJson);
}

class SampleFilterCategories final : public FilterCategoriesApi {
public:
    explicit SampleFilterCategories(bool arabic) : m_arabic(arabic) {}
    // The request parameters are ignored; the same five categories come back every time.
    QCoro::Task<CategoryPage> getCategories(GetFilterCategoriesParams) override
    {
        co_return samplePage({{"Computer Science", "علوم الحاسب"},
                              {"Mathematics", "الرياضيات"},
                              {"Sciences", "العلوم"},
                              {"Business", "إدارة الأعمال"},
                              {"Languages", "اللغات"}},
                             1, m_arabic);
    }

private:
    bool m_arabic;
};

class SampleSubcategories final : public SubcategoriesApi {
public:
    explicit SampleSubcategories(bool arabic) : m_arabic(arabic) {}
    QCoro::Task<CategoryPage> getSubcategories(GetSubcategoriesParams) override
    {
        // Starts at 11, so the subcategory ids are 11 and 12.
        co_return samplePage({{"Programming", "البرمجة"}, {"Algorithms", "الخوارزميات"}}, 11, m_arabic);
    }

private:
    bool m_arabic;
};

// The filter sheet's overrides: both list APIs answering in the chosen language, plus the sample
// courses.
std::vector<state::Override> filterLists(const QString &code)
{
    const bool arabic = code == QLatin1String("ar");
    return {filterCategoriesApiProvider.overrideWithValue(std::make_shared<SampleFilterCategories>(arabic)),
            subcategoriesApiProvider.overrideWithValue(std::make_shared<SampleSubcategories>(arabic)),
            gallery::sampleCourses(code)};
}

// Only the sample courses are overridden here; the filter list APIs are not.
const gallery::Registrar search{
    {QStringLiteral("search"), [](state::Container &, const QString &code) {
         return new gallery::ScreenHost(
             false, [](state::Container &c) { return new SearchScreen(c); }, {gallery::sampleCourses(code)});
     }}};

// The filter icon marked, over the empty view.
const gallery::Registrar searchFilteredEmpty{
    {QStringLiteral("search_filtered_no_results"),
     [](state::Container &, const QString &code) {
         return new gallery::ScreenHost(
             false,
             [](state::Container &c) {
                 // The category is set before SearchScreen is built, so the filter is already in
                 // force at the screen's first load.
                 c.notifier(courseFilterStateNotifierProvider).updateCategory(gallery::kCategoryWithoutCourses);
                 return new SearchScreen(c);
             },
             {gallery::sampleCourses(code)});
     },
     gallery::Shape::screen,
     {QSize(900, 600), QSize(1920, 1000)}}};

const gallery::Registrar filterSheet{
    {QStringLiteral("search_filter_sheet"),
     [](state::Container &, const QString &code) {
         return new gallery::ScreenHost(
             false,
             [](state::Container &c) {
                 CourseFilterStateNotifier &filter = c.notifier(courseFilterStateNotifierProvider);
                 // Every id chosen exists in the sample lists: category 1 is the first of
                 // filterLists, and 12 is the second subcategory. Popular is also switched on, so
                 // the sheet opens with three choices made.
                 filter.updateCategory(1);
                 filter.updateSubcategory(12);
                 filter.updateIsPopular(true);
                 // The sheet is built alone, with no search screen under it, and registered as
                 // Shape::widgets.
                 return new FilterBottomSheet(c);
             },
             filterLists(code));
     },
     gallery::Shape::widgets}};

} // namespace
