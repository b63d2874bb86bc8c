// What features/home shows so far: the Explore tab's sections, one of each
// kind, from a sample home answered at once.

#include "core/api/error_handler.h"
#include "features/home/data/home_repository.h"
#include "features/home/presentation/home_screen.h"
#include "gallery.h"
#include "sample_images.h"
#include "screen_host.h"
#include "support/course_test_support.h"

namespace {

using course_test::json;

// Answers every HomeRepository call at once with fixed data. Each call answers in English or
// Arabic, as chosen at construction.
class SampleHome final : public HomeRepository {
public:
    explicit SampleHome(bool arabic) : m_arabic(arabic) {}

    QCoro::Task<QList<HomeLayout>> getHomeLayouts() override
    {
        // The ids are out of numeric order (4 before 3, 8 before 5). Id 5, the all-courses layout,
        // is the section that getCourses answers with an empty list.
        co_return QList<HomeLayout>{
            {1, HomeLayoutType::banners, say("Offers", "العروض")},
            {2, HomeLayoutType::categories, say("Categories", "الفئات")},
            {4, HomeLayoutType::popularCourses, say("Popular courses", "الدورات الأكثر شيوعًا")},
            {3, HomeLayoutType::universities, say("Universities", "الجامعات")},
            {8, HomeLayoutType::singleBanner, say("This week", "هذا الأسبوع")},
            {5, HomeLayoutType::allCourses, say("All courses", "كل الدورات")},
        };
    }
    // The section id is ignored. Three banners come back, each named in the chosen language over
    // the same sample image.
    QCoro::Task<QList<std::shared_ptr<const Banner>>> getBanners(qint64) override
    {
        QList<std::shared_ptr<const Banner>> banners;
        const char *const names[][2] = {{"Summer offer", "عرض الصيف"}, {"New courses", "دورات جديدة"},
                                        {"Study with friends", "ادرس مع أصدقائك"}};
        for (const auto &name : names)
            banners.append(banner(say(name[0], name[1])));
        co_return banners;
    }
    QCoro::Task<std::shared_ptr<const Banner>> getSingleBanner(qint64) override { co_return banner(say("This week", "هذا الأسبوع")); }
    QCoro::Task<QList<std::shared_ptr<const Category>>> getCategories(qint64) override
    {
        QList<std::shared_ptr<const Category>> list;
        const char *const names[][2] = {{"Programming", "البرمجة"}, {"Mathematics", "الرياضيات"},
                                        {"Languages", "اللغات"}, {"Business", "إدارة الأعمال"}, {"Design", "التصميم"}};
        // Ids follow the index, so the five categories get ids 1 to 5.
        for (int i = 0; i < 5; ++i)
            list.append(Category::fromJson(
                {{"id", i + 1}, {"name", say(names[i][0], names[i][1]).toStdString()}, {"image", ""}}));
        co_return list;
    }
    QCoro::Task<QList<std::shared_ptr<const University>>> getUniversities(qint64) override
    {
        QList<std::shared_ptr<const University>> list;
        const char *const names[][2] = {{"Cairo University", "جامعة القاهرة"}, {"Ain Shams University", "جامعة عين شمس"},
                                        {"Alexandria University", "جامعة الإسكندرية"}};
        // Ids run 1 to 3 and courses_count runs 12 to 14. All three share avatar_1.png.
        for (int i = 0; i < 3; ++i)
            list.append(University::fromJson({{"id", i + 1},
                                              {"name", say(names[i][0], names[i][1]).toStdString()},
                                              {"image", gallery::sampleImageUrl("avatar_1.png").toStdString()},
                                              {"courses_count", 12 + i}}));
        co_return list;
    }
    QCoro::Task<QList<std::shared_ptr<const Course>>> getCourses(qint64 section) override
    {
        // Only section 5 gets no courses. Any other id gets the same three.
        if (section == 5)
            co_return QList<std::shared_ptr<const Course>>{};
        QList<std::shared_ptr<const Course>> list;
        const char *const names[][2] = {{"Data Structures", "هياكل البيانات"},
                                        {"Calculus I: limits, derivatives and their uses", "التفاضل ١: النهايات والمشتقات واستخداماتها"},
                                        {"Business English", "الإنجليزية للأعمال"}};
        for (int i = 0; i < 3; ++i) {
            // Slugs come out as course-0, course-1 and course-2 from the index.
            json course = course_test::courseJson("course-" + std::to_string(i), say(names[i][0], names[i][1]).toStdString(),
                                                  say("Mona Adel", "منى عادل").toStdString());
            course["cover"] = gallery::sampleImageUrl("banner.png").toStdString();
            // Only the middle course is marked free, so one of the three takes the free path.
            if (i == 1)
                course["is_free"] = true;
            list.append(Course::fromJson(course));
        }
        co_return list;
    }

private:
    // Both texts are UTF-8 literals, and m_arabic picks which one is decoded.
    QString say(const char *en, const char *ar) const { return QString::fromUtf8(m_arabic ? ar : en); }
    static std::shared_ptr<const Banner> banner(const QString &name)
    {
        return Banner::fromJson(
            {{"name", name.toStdString()}, {"image", gallery::sampleImageUrl("banner.png").toStdString()}});
    }

    bool m_arabic;
};

const gallery::Registrar explore{{QStringLiteral("home_explore"), [](state::Container &, const QString &code) {
                                      // Only the exact code "ar" selects Arabic; any other code
                                      // gives English.
                                      const bool arabic = code == QLatin1String("ar");
                                      return new gallery::ScreenHost(
                                          false, [](state::Container &c) { return new HomeScreen(c); },
                                          {homeRepositoryProvider.overrideWithValue(
                                              std::shared_ptr<HomeRepository>(std::make_shared<SampleHome>(arabic)))});
                                  },
                                  gallery::Shape::screen,
                                  {QSize(1280, 1400), QSize(900, 600), QSize(1920, 1000)}}};

} // namespace
