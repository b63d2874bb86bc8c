#pragma once

#include <memory>
#include <optional>
#include <string>

#include "seed/accounts.h"

namespace norvelanta::fixture {
class Server;
}

namespace norvelanta::demo {

// The seeded catalogue, for the README and the tests.
struct DemoCatalogue {
    // The course the seeded notifications link to.
    static constexpr const char *dataStructuresSlug = "data-structures-101";
    // Home sections whose content is a list of courses.
    static constexpr int allCoursesSection = 4;
    static constexpr int popularCoursesSection = 5;
    static constexpr int trendingCoursesSection = 6;
    static constexpr int topRatedCoursesSection = 7;
    // Coupons of the price quote: a fifth off, and the whole price off.
    static constexpr const char *discountCoupon = "SAVE20";
    static constexpr const char *freeCoupon = "FREE100";
    static constexpr int coursesPerPage = 10;
    // My Courses pages two at a time, so its five courses take three pages.
    static constexpr int myCoursesPerPage = 2;
};

// Categories, universities and a dozen courses with their lessons, quizzes
// and reviews, in English or Arabic after the request's "lang"; favourites,
// enrolments, completions and watch time per signed-in account, kept in
// memory for the run (the demo learner starts with some of each).
//   GET  /api/v1/courses (page, name in either language, category_id, subcategory_id,
//        is_trending, is_popular, universities[i], colleges[i],
//        education_stages[i]), /api/v1/my-courses (page),
//        /api/v1/home/section-data/{id} (the course sections above; page),
//        /api/v1/courses/show/{slug}, /api/v1/courses/sections/{slug}
//        (page, per_page), /api/v1/courses/get-price/{slug} (coupon),
//        /api/v1/categories (page, per_page), /api/v1/sub-categories
//        (parent_id, page, per_page),
//        /api/v1/courses/reviews/{slug} (page, per_page; the run's own
//        reviews first), /api/v1/favorites (page)
//   POST /api/v1/favorites/toggle, /api/v1/courses/lectures/{id}/toggle-completion,
//        /api/v1/courses/{slug}/watch-time, /api/v1/courses/add/review/{slug}
//        (JSON "rating" 1 to 5 and "review"; only a learner enrolled in the
//        course, else 422 with a message)
//   GET  the pictures under /storage/catalogue/
// The calls on a user's own data answer 401 without a live session.
class CatalogueLedger;
std::shared_ptr<CatalogueLedger> registerCatalogueRoutes(fixture::Server &server);

// What an order sees of a course for one learner: its total after the
// coupon, as the price quote gives it (none for a coupon we do not know),
// and whether the course is already theirs or under review.
struct CourseSale {
    std::optional<double> total;
    bool alreadyEnrolled = false;
};

// The checkout's way into the catalogue's per-learner state.
class CatalogueLedger {
public:
    virtual ~CatalogueLedger() = default;
    // Nothing for a course we do not have.
    virtual std::optional<CourseSale> sale(const SignedInAccount &account, const std::string &slug,
                                           const std::optional<std::string> &coupon) = 0;
    // `status` and `payment` as the course record names them.
    virtual void enrol(const SignedInAccount &account, const std::string &slug, const char *status,
                       const char *payment) = 0;
};

// Whether `slug` is one of the seeded courses.
bool isCatalogueCourse(const std::string &slug);

// The picture of reviewer n of the seed, under the catalogue's pictures.
std::string reviewerPicture(const fixture::Request &request, int reviewer);

} // namespace norvelanta::demo
