// What features/universities shows: the universities of a section, the
// colleges of one and the stages of a college, from a sample drill-down
// answered at once.

#include "features/universities/data/universities_repository.h"
#include "features/universities/presentation/colleges_screen.h"
#include "features/universities/presentation/education_stages_screen.h"
#include "features/universities/presentation/universities_screen.h"
#include "gallery.h"
#include "sample_images.h"
#include "screen_host.h"
#include "support/course_test_support.h"

namespace {

using course_test::json;

// SampleUniversities stands in for the universities repository and answers each request at once
// from fixed JSON. The text is in Arabic or English, depending on the flag given at construction.
class SampleUniversities final : public UniversitiesRepository {
public:
    explicit SampleUniversities(bool arabic) : m_arabic(arabic) {}

    // Builds universities with ids 1 and 2 that share the banner image and have course counts 12
    // and 11 (12 - i). They are wrapped as a single page by pageJson and parsed with
    // University::fromJson, so the screen gets ordinary model objects. The params are ignored.
    QCoro::Task<PaginatedList<std::shared_ptr<const University>>> getUniversities(GetUniversitiesParams) override
    {
        json items = json::array();
        // Each row pairs the English name with the Arabic one, and say picks a column. The loop
        // bound of 2 must match the number of rows.
        const char *const names[][2] = {{"Cairo University", "جامعة القاهرة"}, {"Ain Shams University", "جامعة عين شمس"}};
        for (int i = 0; i < 2; ++i)
            items.push_back({{"id", i + 1},
                             {"name", say(names[i][0], names[i][1])},
                             {"image", gallery::sampleImageUrl("banner.png").toStdString()},
                             {"courses_count", 12 - i}});
        co_return PaginatedList<std::shared_ptr<const University>>::fromJson(course_test::pageJson(items),
                                                                             University::fromJson);
    }
    QCoro::Task<PaginatedList<std::shared_ptr<const College>>> getColleges(GetCollegesParams) override
    {
        // The second college has no courses_count, so the list includes a college where that field
        // is absent.
        const json items = json::array({{{"id", 101}, {"name", say("Engineering", "الهندسة")}, {"courses_count", 8}},
                                        {{"id", 102}, {"name", say("Commerce", "التجارة")}}});
        co_return PaginatedList<std::shared_ptr<const College>>::fromJson(course_test::pageJson(items), College::fromJson);
    }
    // The college id is ignored, so every college reports the same four stage ids.
    QCoro::Task<QList<qint64>> getEducationStages(qint64) override { co_return QList<qint64>{1, 2, 3, 4}; }

private:
    // Arabic text is returned only when the page was built for "ar"; any other language code gets
    // English.
    std::string say(const char *en, const char *ar) const { return m_arabic ? ar : en; }

    bool m_arabic;
};

// Builds the override list that each ScreenHost below receives. A fresh SampleUniversities
// replaces the repository provider for that page alone. The make_shared result is converted to a
// shared_ptr of the base type before it is handed over.
std::vector<state::Override> sampleDrillDown(const QString &code)
{
    return {universitiesRepositoryProvider.overrideWithValue(
        std::shared_ptr<UniversitiesRepository>(std::make_shared<SampleUniversities>(code == QLatin1String("ar"))))};
}

const gallery::Registrar universitiesPage{
    {QStringLiteral("universities"), [](state::Container &, const QString &code) {
         return new gallery::ScreenHost(
             false, [](state::Container &c) { return new UniversitiesScreen(c, 3); }, sampleDrillDown(code));
     },
     gallery::Shape::screen, gallery::shortAndWideWindows()}};
const gallery::Registrar collegesPage{
    {QStringLiteral("colleges"), [](state::Container &, const QString &code) {
         // The colleges screen opens as if reached from university 1, and the name matches that
         // sample university in the same language.
         const QString name = code == QLatin1String("ar") ? QStringLiteral("جامعة القاهرة") : QStringLiteral("Cairo University");
         return new gallery::ScreenHost(
             false, [name](state::Container &c) { return new CollegesScreen(c, {1, name}); }, sampleDrillDown(code));
     },
     gallery::Shape::screen, gallery::shortAndWideWindows()}};
const gallery::Registrar stagesPage{
    {QStringLiteral("education_stages"), [](state::Container &, const QString &code) {
         const bool arabic = code == QLatin1String("ar");
         // Uses university 1 and college 101, both taken from the sample drill-down, so the names
         // in the header match the entries in the lists.
         const EducationStagesArgs args{1, arabic ? QStringLiteral("جامعة القاهرة") : QStringLiteral("Cairo University"), 101,
                                        arabic ? QStringLiteral("الهندسة") : QStringLiteral("Engineering")};
         return new gallery::ScreenHost(
             false, [args](state::Container &c) { return new EducationStagesScreen(c, args); }, sampleDrillDown(code));
     },
     gallery::Shape::screen, gallery::shortAndWideWindows()}};

} // namespace
