// What features/categories shows: every category of a home section.

#include "core/api/pagination/paginated_list.h"
#include "features/categories/data/categories_repository.h"
#include "features/categories/presentation/all_course_categories_screen.h"
#include "gallery.h"
#include "sample_images.h"
#include "screen_host.h"
#include "support/course_test_support.h"

namespace {

using course_test::json;

// Six categories in the page's language, answered at once.
class SampleCategories final : public CategoriesRepository {
public:
    // The flag picks which column of the names table every answer uses, so one instance always
    // answers in one language.
    explicit SampleCategories(bool arabic) : m_arabic(arabic) {}

    // The parameters are ignored: every call returns the same single page, and since nothing is
    // awaited before co_return, the answer is ready at once.
    QCoro::Task<CategoryPage> getCategories(GetCategoriesParams) override
    {
        // Each row holds the English name first and the Arabic name second, so index 0 or 1
        // selects the language.
        static constexpr const char *names[][2] = {
            {"Computer Science", "علوم الحاسب"}, {"Mathematics", "الرياضيات"},   {"Sciences", "العلوم"},
            {"Business", "إدارة الأعمال"},        {"Languages", "اللغات"},         {"Engineering and Architecture", "الهندسة والعمارة"},
        };
        json items = json::array();
        int id = 1;
        for (const auto &name : names) {
            // Ids run 1 to 6 in table order, and courses_count is id times 3, so the counts are 3,
            // 6, 9, 12, 15 and 18; every item shares the same sample image.
            items.push_back({{"id", id},
                             {"name", name[m_arabic ? 1 : 0]},
                             {"image", gallery::sampleImageUrl(QStringLiteral("category.svg")).toStdString()},
                             {"courses_count", id * 3}});
            ++id;
        }
        // course_test::pageJson wraps the array in a page body, and Category::fromJson parses each
        // item of it.
        co_return CategoryPage::fromJson(course_test::pageJson(items), Category::fromJson);
    }

private:
    bool m_arabic;
};

const gallery::Registrar allCategories{
    {QStringLiteral("all_course_categories"), [](state::Container &, const QString &code) {
         // The repository is replaced with the sample for this page only; any code other than
         // "ar", empty included, gives the English names.
         return new gallery::ScreenHost(
             false, [](state::Container &c) { return new AllCourseCategoriesScreen(c, 2); },
             {categoriesRepositoryProvider.overrideWithValue(
                 std::make_shared<SampleCategories>(code == QLatin1String("ar")))});
     },
     gallery::Shape::screen, gallery::shortAndWideWindows()}};

} // namespace
