// What features/wishlist shows: the Wishlist tab with two favourites, and
// empty.

#include "features/wishlist/data/wishlist_repository.h"
#include "features/wishlist/presentation/wishlist_screen.h"
#include "gallery.h"
#include "sample_images.h"
#include "screen_host.h"
#include "support/course_test_support.h"

namespace {

using course_test::json;

// SampleFavourites stands in for the wishlist repository. It answers with two favourite courses,
// or with an empty page when built for the empty state, in the language chosen at construction.
class SampleFavourites final : public WishlistRepository {
public:
    SampleFavourites(bool arabic, bool empty) : m_arabic(arabic), m_empty(empty) {}

    // The params are ignored, so every call returns the same list.
    QCoro::Task<PaginatedList<std::shared_ptr<const Course>>> getFavorites(GetWishlistParams) override
    {
        json items = json::array();
        if (!m_empty) {
            const char *cover = "banner.png";
            json first = course_test::courseJson("data-structures-101", m_arabic ? "هياكل البيانات ١٠١" : "Data Structures 101",
                                                 m_arabic ? "م. منى عادل" : "Eng. Mona Adel");
            json second = course_test::courseJson("calculus-1", m_arabic ? "التفاضل والتكامل ١" : "Calculus I",
                                                  m_arabic ? "د. كريم نبيل" : "Dr. Karim Nabil");
            // Only the second course is marked free, so the page shows a priced card and a free
            // card side by side.
            second["is_free"] = true;
            // The loop runs over pointers so that the flag and the cover are set on first and
            // second themselves, before each is copied into items.
            for (json *course : {&first, &second}) {
                (*course)["is_favorite"] = true;
                (*course)["cover"] = gallery::sampleImageUrl(QString::fromLatin1(cover)).toStdString();
                items.push_back(*course);
            }
        }
        // An empty array still goes through pageJson, so the empty state is a valid page with no
        // items rather than an error.
        co_return PaginatedList<std::shared_ptr<const Course>>::fromJson(course_test::pageJson(items), Course::fromJson);
    }

private:
    bool m_arabic;
    bool m_empty;
};

// One builder serves both registered pages, which differ only in the empty flag. The language code
// decides the repository's text.
QWidget *wishlist(const QString &code, bool empty)
{
    return new gallery::ScreenHost(
        true, [](state::Container &c) { return new WishlistScreen(c); },
        {wishlistRepositoryProvider.overrideWithValue(std::make_shared<SampleFavourites>(code == QLatin1String("ar"), empty))});
}

const gallery::Registrar withCourses{{QStringLiteral("wishlist"),
                                      [](state::Container &, const QString &code) { return wishlist(code, false); }}};
const gallery::Registrar empty{{QStringLiteral("wishlist_empty"),
                                [](state::Container &, const QString &code) { return wishlist(code, true); }}};

} // namespace
