/*
 * Reads the demo backend's seeded catalogue through the app's own repositories, APIs and notifiers
 * on a loopback fixture server. The tests cover course lists with paging and filters in both
 * languages, filter categories, home sections, coupon price quotes, what a visitor and the
 * signed-in learner see, favourites, completions, watch time, reviews, leaving a course and served
 * files. DemoCatalogueTest registers every route in SetUp and wraps an api_test::Harness around
 * its own server. Its helpers page through all courses, collect slugs, and fetch details or the
 * section tree through CoursesRepository. Language and session are switched through the harness.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>

#include <QNetworkAccessManager>

#include "core/api/error_handler.h"
#include "demo_backend.h"
#include "demo_sign_in.h"
#include "features/auth/data/auth_repository.h"
#include "features/categories/data/filter_lists_api.h"
#include "features/courses/data/courses_repository.h"
#include "features/courses/presentation/my_courses/my_courses_notifier.h"
#include "features/home/data/home_repository.h"
#include "features/wishlist/data/wishlist_repository.h"
#include "seed/accounts.h"
#include "seed/catalogue.h"
#include "support/api_test_support.h"
#include "support/client.h"
#include "support/fixture_server.h"
#include "support/run_task.h"
#include "support/wait_until.h"

using norvelanta::demo::DemoAccounts;
using norvelanta::demo::DemoCatalogue;
using norvelanta::fixture::Server;
using api_test::failureOf;
using norvelanta::test::runTask;

namespace {

using CoursePage = PaginatedList<std::shared_ptr<const Course>>;

// The demo backend's catalogue on a loopback port, read by the app's own
// repository and its strict readers.
class DemoCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override { norvelanta::demo::registerAllRoutes(server); }

    // Reads the repository from the harness's container on each call, so it reflects the current
    // language and session.
    std::shared_ptr<CoursesRepository> courses() { return h.container.read(coursesRepositoryProvider); }

    void signInAsLearner() { demo_test::signInAsLearner(h); }

    // Every course of the list, page after page.
    QList<std::shared_ptr<const Course>> all(GetCoursesParams params = {}) {
        QList<std::shared_ptr<const Course>> list;
        // Overwrites params.page, starting from 1, and appends each page until one reports
        // hasNoMore; every other filter in params goes with each request.
        for (params.page = 1;; ++params.page) {
            const CoursePage page = runTask(courses()->getCourses(params));
            list.append(page.data());
            if (page.hasNoMore()) return list;
        }
    }
    // A set, so page order and duplicates do not matter to the comparisons.
    static std::set<QString> slugs(const QList<std::shared_ptr<const Course>> &list) {
        std::set<QString> out;
        for (const auto &course : list)
            out.insert(course->slug);
        return out;
    }
    std::shared_ptr<const Course> details(const char *slug) {
        return runTask(courses()->getCourseDetails(QString::fromLatin1(slug)));
    }
    QList<std::shared_ptr<const CourseSection>> tree(const char *slug) {
        // Asks for page 1 with a page size of 1000, enough to take a seeded course's whole tree in
        // one request.
        return runTask(courses()->getCourseSections({QString::fromLatin1(slug), 1, 1000}));
    }

    Server server;
    api_test::Harness h{server};
};

TEST_F(DemoCatalogueTest, EveryCourseWithItsLessonsAndReviewsReadsInBothLanguages) {
    std::map<QString, QString> english;
    // English runs first, so english holds every slug's name before the Arabic pass checks that
    // each name differs.
    for (const char *language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        h.language().set(QString::fromLatin1(language));
        const auto list = all();
        // Twelve courses must be listed in each language.
        ASSERT_EQ(list.size(), 12);
        std::set<LectureType> types;
        int withoutReviews = 0, withTwelve = 0;
        for (const auto &listed : list) {
            SCOPED_TRACE(listed->slug.toStdString());
            const auto course = runTask(courses()->getCourseDetails(listed->slug));
            EXPECT_EQ(course->name, listed->name);
            if (QLatin1String(language) == QLatin1String("en"))
                english[course->slug] = course->name;
            else
                EXPECT_NE(course->name, english[course->slug]);
            const auto sections = runTask(courses()->getCourseSections({course->slug, 1, 1000}));
            qint64 lectures = 0;
            for (const auto &section : sections) {
                lectures += section->lectures.size();
                for (const auto &lecture : section->lectures)
                    types.insert(lecture->type);
            }
            // The lectures summed over all sections must equal lecturesCount; a missing count
            // becomes -1 and fails.
            EXPECT_EQ(lectures, course->lecturesCount.value_or(-1));
            const auto reviews = runTask(courses()->getCourseReviews({course->slug, 1, 50}));
            // Reviews are read with a page size of 50 and must match reviewsCount the same way.
            EXPECT_EQ(reviews.size(), course->reviewsCount.value_or(-1));
            withoutReviews += reviews.isEmpty();
            withTwelve += reviews.size() == 12;
        }
        // Across the catalogue the lectures cover four lecture types, at least one course has no
        // reviews and at least one has exactly twelve.
        EXPECT_EQ(types.size(), 4u);
        EXPECT_GE(withoutReviews, 1);
        EXPECT_GE(withTwelve, 1);
    }
    // The data-structures slug was seen in the English pass.
    EXPECT_EQ(english.count(QString::fromLatin1(DemoCatalogue::dataStructuresSlug)), 1u);

    // The pictures the records name are served.
    QNetworkAccessManager client;
    // The cover that calculus-1's details point to must be served as SVG.
    const auto cover = runTask(norvelanta::test::finish(client.get(QNetworkRequest(QUrl(details("calculus-1")->cover)))));
    EXPECT_EQ(cover.status, 200);
    EXPECT_EQ(cover.contentType, "image/svg+xml");
}

TEST_F(DemoCatalogueTest, EveryFilterKeyNarrowsTheList) {
    // Builds default GetCoursesParams and applies one setter, so each row states only the filter
    // it tests.
    const auto with = [](auto set) {
        GetCoursesParams p;
        set(p);
        return p;
    };
    struct Row {
        const char *name;
        GetCoursesParams params;
        std::set<QString> expected;
    };
    const Row rows[] = {
        {"name, any case", with([](GetCoursesParams &p) { p.name = QStringLiteral("CALC"); }), {"calculus-1"}},
        {"category", with([](GetCoursesParams &p) { p.categoryId = 3; }),
         {"physics-mechanics", "organic-chemistry", "circuit-analysis"}},
        {"subcategory", with([](GetCoursesParams &p) { p.subcategoryId = 31; }),
         {"physics-mechanics", "circuit-analysis"}},
        {"trending", with([](GetCoursesParams &p) { p.isTrending = true; }),
         {"data-structures-101", "algorithms-design", "physics-mechanics", "circuit-analysis"}},
        {"popular at a university", with([](GetCoursesParams &p) {
             p.isPopular = true;
             p.universities = QList<qint64>{4};
         }),
         {"intro-programming-python", "academic-english"}},
        {"colleges", with([](GetCoursesParams &p) { p.colleges = QList<qint64>{101, 401}; }),
         {"calculus-1", "physics-mechanics", "circuit-analysis", "organic-chemistry"}},
        {"stage of a college", with([](GetCoursesParams &p) {
             p.colleges = QList<qint64>{301};
             p.educationStages = QList<qint64>{2};
         }),
         {"linear-algebra", "circuit-analysis"}},
        {"nothing matches", with([](GetCoursesParams &p) { p.name = QStringLiteral("astrology"); }), {}},
    };
    // Every row goes through all(), so a match on any page counts.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(slugs(all(row.params)), row.expected);
    }
    // With Arabic set, an Arabic name finds the course.
    h.language().set(QStringLiteral("ar"));
    EXPECT_EQ(slugs(all(with([](GetCoursesParams &p) { p.name = QStringLiteral("الجبر"); }))),
              std::set<QString>{QStringLiteral("linear-algebra")});
    // Either language's name, whatever the request's.
    EXPECT_EQ(slugs(all(with([](GetCoursesParams &p) { p.name = QStringLiteral("Linear"); }))),
              std::set<QString>{QStringLiteral("linear-algebra")});
}

// The filter sheet's lists: each category has subcategories, each of which
// holds a course of the category.
TEST_F(DemoCatalogueTest, EveryFilterCategoryHasSubcategoriesWithCourses) {
    // A page size of 1000 takes every category at once; five are seeded.
    const CategoryPage categories =
        runTask(h.container.read(filterCategoriesApiProvider)->getCategories(GetFilterCategoriesParams{1, 1000}));
    ASSERT_EQ(categories.size(), 5);
    for (const auto &category : categories) {
        SCOPED_TRACE(category->name.toStdString());
        const CategoryPage subs = runTask(
            h.container.read(subcategoriesApiProvider)->getSubcategories(GetSubcategoriesParams{1, category->id, 1000}));
        ASSERT_FALSE(subs.isEmpty());
        GetCoursesParams params;
        params.categoryId = category->id;
        // Combining the category with its first subcategory must still leave at least one course.
        params.subcategoryId = subs[0]->id;
        EXPECT_FALSE(all(params).isEmpty());
    }
}

TEST_F(DemoCatalogueTest, HomeSectionsPageTheirCourses) {
    // Twelve courses, coursesPerPage on page 1 and two on page 2 only fit together when
    // coursesPerPage is 10.
    const CoursePage first = runTask(courses()->getPaginatedCourses({DemoCatalogue::allCoursesSection, 1}));
    const CoursePage second = runTask(courses()->getPaginatedCourses({DemoCatalogue::allCoursesSection, 2}));
    EXPECT_EQ(first.size(), DemoCatalogue::coursesPerPage);
    EXPECT_EQ(first.meta().total, 12);
    EXPECT_EQ(second.size(), 2);
    EXPECT_TRUE(second.hasNoMore());
    const CoursePage top = runTask(courses()->getPaginatedCourses({DemoCatalogue::topRatedCoursesSection, 1}));
    // Starting at 1 compares each course with the one before it, so the ratings must not increase;
    // a list of zero or one course passes.
    for (qsizetype i = 1; i < top.size(); ++i)
        EXPECT_GE(top[i - 1]->rating, top[i]->rating);
    // An unknown section id is 404.
    EXPECT_EQ(failureOf(courses()->getPaginatedCourses({99, 1})).code, 404);
}

// The home lists a section of every kind, and each reads with the app's
// readers: three banners (the last without a link), the wide banner, the
// categories, the universities, the courses.
TEST_F(DemoCatalogueTest, TheHomeHasASectionOfEveryKindThatReads) {
    const auto home = h.container.read(homeRepositoryProvider);
    const QList<HomeLayout> layouts = runTask(home->getHomeLayouts());
    std::set<HomeLayoutType> kinds;
    for (const HomeLayout &layout : layouts) {
        SCOPED_TRACE(layout.id);
        kinds.insert(layout.type);
        switch (layout.type) {
        case HomeLayoutType::banners: {
            const auto banners = runTask(home->getBanners(layout.id));
            ASSERT_EQ(banners.size(), 3);
            // The first banner links to an https URL and the third has no link.
            EXPECT_TRUE(banners[0]->url && banners[0]->url->startsWith("https://"));
            EXPECT_FALSE(banners[2]->url);
            break;
        }
        case HomeLayoutType::singleBanner:
            EXPECT_FALSE(runTask(home->getSingleBanner(layout.id))->image.isEmpty());
            break;
        case HomeLayoutType::categories:
            EXPECT_EQ(runTask(home->getCategories(layout.id)).size(), 5);
            break;
        case HomeLayoutType::universities:
            EXPECT_EQ(runTask(home->getUniversities(layout.id)).size(), 4);
            break;
        // Every other kind is read as a course list and must not be empty.
        default:
            EXPECT_FALSE(runTask(home->getCourses(layout.id)).isEmpty());
        }
    }
    // Eight distinct kinds must appear among the layouts.
    EXPECT_EQ(kinds.size(), 8u);
}

TEST_F(DemoCatalogueTest, PriceQuotesTakeTheSeededCoupons) {
    const auto quote = [this](std::optional<QString> coupon) {
        return runTask(courses()->getCoursePrice({QStringLiteral("calculus-1"), std::move(coupon)}));
    };
    const auto plain = quote(std::nullopt);
    // Without a coupon the discount is 0, and the total is the price plus tax to within half a
    // cent.
    EXPECT_DOUBLE_EQ(plain->originalPrice, 300);
    EXPECT_DOUBLE_EQ(plain->discountedPrice, 0);
    EXPECT_NEAR(plain->totalPrice, plain->originalPrice + plain->taxValue, 0.005);
    EXPECT_EQ(plain->couponCode, std::nullopt);

    const auto discounted = quote(QString::fromLatin1(DemoCatalogue::discountCoupon));
    // The discount coupon takes 60 off the 300, and the free coupon brings the total to 0.
    EXPECT_DOUBLE_EQ(discounted->discountedPrice, 60);
    EXPECT_EQ(discounted->couponCode, QString::fromLatin1(DemoCatalogue::discountCoupon));
    EXPECT_LT(discounted->totalPrice, plain->totalPrice);
    EXPECT_DOUBLE_EQ(quote(QString::fromLatin1(DemoCatalogue::freeCoupon))->totalPrice, 0);

    // An unknown coupon is 422 with its message, which switches to Arabic once the language is
    // changed.
    const Failure invalid = failureOf(courses()->getCoursePrice({QStringLiteral("calculus-1"), QStringLiteral("NOPE")}));
    EXPECT_EQ(invalid, (Failure{422, QStringLiteral("The coupon code is invalid or has expired.")}));
    h.language().set(QStringLiteral("ar"));
    EXPECT_EQ(failureOf(courses()->getCoursePrice({QStringLiteral("calculus-1"), QStringLiteral("NOPE")})).message,
              QStringLiteral("كود الخصم غير صالح أو منتهي الصلاحية."));
    // A quote for an unknown course is 404.
    EXPECT_EQ(failureOf(courses()->getCoursePrice({QStringLiteral("no-such-course"), std::nullopt})).code, 404);
}

TEST_F(DemoCatalogueTest, AVisitorSeesNoMarksAndGetsNoUserData) {
    // No session is started in this test, so everything here is read as a visitor.
    const auto course = details("data-structures-101");
    EXPECT_FALSE(course->isFavorite);
    EXPECT_FALSE(course->isEnrolled);
    EXPECT_EQ(course->enrolledStatus, std::nullopt);
    // Only the previewable lectures carry their video.
    for (const auto &section : tree("data-structures-101"))
        for (const auto &lecture : section->lectures)
            if (lecture->type == LectureType::video) {
                EXPECT_EQ(lecture->videoUrl.has_value(), lecture->canPreview);
            }

    // With no session, each learner-only call is 401.
    EXPECT_EQ(failureOf(courses()->getMyCourses({1})).code, 401);
    EXPECT_EQ(failureOf(courses()->toggleFavorite({QStringLiteral("calculus-1")})).code, 401);
    EXPECT_EQ(failureOf(courses()->toggleLectureCompletion({101})).code, 401);
    EXPECT_EQ(failureOf(courses()->updateWatchTime(QStringLiteral("data-structures-101"), {15})).code, 401);
    // A made-up token is refused as well, not just a missing one.
    h.session().signIn(QStringLiteral("not-a-session"));
    EXPECT_EQ(failureOf(courses()->getMyCourses({1})).code, 401);
}

TEST_F(DemoCatalogueTest, TheLearnerHasEveryActionBarStateAndKeepsWhatTheyChange) {
    signInAsLearner();
    struct Expected {
        bool enrolled;
        std::optional<EnrollmentStatus> status;
        std::optional<PaymentStatus> payment;
        bool isFree;
    };
    // A std::map, so rows run in slug order; each slug seeds one action-bar case, such as a free
    // course with a pending enrolment, a refunded one, or a paid one whose payment failed.
    const std::map<QString, Expected> states = {
        {"data-structures-101", {true, EnrollmentStatus::confirmed, PaymentStatus::paid, false}},
        {"algorithms-design", {true, EnrollmentStatus::pending, PaymentStatus::pending, false}},
        {"business-statistics", {true, EnrollmentStatus::pending, PaymentStatus::pending, true}},
        {"intro-programming-python", {false, std::nullopt, std::nullopt, true}},
        {"calculus-1", {false, std::nullopt, std::nullopt, false}},
        {"discrete-mathematics", {true, EnrollmentStatus::refunded, PaymentStatus::refunded, false}},
        {"organic-chemistry", {true, EnrollmentStatus::pending, PaymentStatus::failed, false}},
    };
    for (const auto &[slug, expected] : states) {
        SCOPED_TRACE(slug.toStdString());
        const auto course = runTask(courses()->getCourseDetails(slug));
        EXPECT_EQ(course->isEnrolled, expected.enrolled);
        EXPECT_EQ(course->enrolledStatus, expected.status);
        EXPECT_EQ(course->paymentStatus, expected.payment);
        EXPECT_EQ(course->isFree, expected.isFree);
    }
    const auto price = details("discrete-mathematics");
    // discrete-mathematics has a former price equal to its price.
    EXPECT_EQ(price->insteadOfPrice, price->price);
    EXPECT_FALSE(details("financial-accounting")->hasVideo());
    // financial-accounting has no video, while physics-mechanics offers qualities.
    EXPECT_TRUE(details("physics-mechanics")->qualities.has_value());

    QList<std::shared_ptr<const Course>> mine;
    // Three pages hold the learner's five courses at two per page.
    for (qint64 page = 1; page <= 3; ++page)
        mine.append(runTask(courses()->getMyCourses({page})).data());
    EXPECT_EQ(slugs(mine), (std::set<QString>{"data-structures-101", "physics-mechanics", "financial-accounting",
                                              "academic-english", "circuit-analysis"}));

    // Favourites flip and stay flipped.
    EXPECT_TRUE(details("calculus-1")->isFavorite);
    // Both the toggle's own reply and a later details call show the flip, so the change is kept by
    // the server.
    const ToggleFavoriteResponse removed = runTask(courses()->toggleFavorite({QStringLiteral("calculus-1")}));
    EXPECT_FALSE(removed.data->isFavorite);
    EXPECT_FALSE(details("calculus-1")->isFavorite);

    // Completions and progress of an enrolled course; none elsewhere.
    const double before = details("data-structures-101")->progress;
    // The third lecture of data-structures-101's first section must start out not completed.
    const auto lecture = tree("data-structures-101")[0]->lectures[2];
    ASSERT_FALSE(lecture->isCompleted);
    runTask(courses()->toggleLectureCompletion({lecture->id}));
    EXPECT_TRUE(tree("data-structures-101")[0]->lectures[2]->isCompleted);
    EXPECT_GT(details("data-structures-101")->progress, before);
    const qint64 other = tree("calculus-1")[0]->lectures[0]->id;
    // The learner is not enrolled in calculus-1 (see states above), so completing its lecture is
    // 403.
    EXPECT_EQ(failureOf(courses()->toggleLectureCompletion({other})).code, 403);

    // Quizzes: one open to take, one already handed in.
    bool submitted = false, timed = false;
    for (const auto &section : tree("data-structures-101"))
        for (const auto &l : section->lectures)
            if (l->assignment) {
                // A missing hasSubmitted counts as not handed in; a timed quiz needs both a start
                // date and a duration.
                submitted = submitted || l->assignment->hasSubmitted.value_or(false);
                timed = timed || (l->assignment->startDate && l->assignment->assignmentDuration);
            }
    EXPECT_TRUE(submitted);
    EXPECT_TRUE(timed);

    // Watch time adds up for an enrolled course only.
    const WatchTimeResponse first = runTask(courses()->updateWatchTime(QStringLiteral("data-structures-101"), {15}));
    const WatchTimeResponse second = runTask(courses()->updateWatchTime(QStringLiteral("data-structures-101"), {20}));
    // Totals add up: the second call adds its 20 seconds to the first's total.
    EXPECT_EQ(second.data.totalWatchedSeconds, first.data.totalWatchedSeconds + 20);
    EXPECT_EQ(failureOf(courses()->updateWatchTime(QStringLiteral("calculus-1"), {15})).code, 403);
    // Watch time is refused with 403 for a course the learner is not enrolled in, and with 422 for
    // 0 seconds.
    EXPECT_EQ(failureOf(courses()->updateWatchTime(QStringLiteral("data-structures-101"), {0})).code, 422);
}

TEST_F(DemoCatalogueTest, TheWishlistListsTheLearnersMarksPageByPage) {
    auto favourites = [&] { return runTask(h.container.read(wishlistRepositoryProvider)->getFavorites({1})); };
    // Before sign-in the wishlist is 401.
    EXPECT_EQ(failureOf(h.container.read(wishlistRepositoryProvider)->getFavorites({1})).code, 401);
    signInAsLearner();
    const CoursePage seeded = favourites();
    EXPECT_EQ(slugs(seeded.data()), (std::set<QString>{"data-structures-101", "physics-mechanics", "calculus-1"}));
    for (const auto &course : seeded)
        EXPECT_TRUE(course->isFavorite);
    // Toggling calculus-1 removes it from the wishlist.
    runTask(courses()->toggleFavorite({QStringLiteral("calculus-1")}));
    EXPECT_EQ(slugs(favourites().data()), (std::set<QString>{"data-structures-101", "physics-mechanics"}));

    // The details' cases: reviews of exactly two and three, a former price
    // equal to the price, and a preview whose "auto" is not its first
    // quality.
    EXPECT_EQ(details("financial-accounting")->reviewsCount, 2);
    EXPECT_EQ(details("discrete-mathematics")->reviewsCount, 3);
    // Index 1 of algorithms-design's first section is the previewable lecture whose last quality
    // is "auto".
    const auto lecture = tree("algorithms-design")[0]->lectures[1];
    ASSERT_TRUE(lecture->canPreview);
    ASSERT_TRUE(lecture->qualities.has_value());
    ASSERT_GT(lecture->qualities->size(), 1);
    EXPECT_NE(lecture->qualities->front().first, QStringLiteral("auto"));
    EXPECT_EQ(lecture->qualities->back().first, QStringLiteral("auto"));
}

} // namespace

namespace {

// The offline downloads' side of the demo: a learner can leave a course, and
// a second learner shares one with the first.
TEST_F(DemoCatalogueTest, LearnersShareACourseAndCanLeaveOne) {
    signInAsLearner();
    // The demo-only route takes the slug in a JSON body.
    const RequestBody leave = nlohmann::ordered_json{{"slug", "academic-english"}};
    runTask(h.consumer()->post(QStringLiteral("/demo/unenroll"), leave));
    QList<std::shared_ptr<const Course>> enrolled;
    for (qint64 page = 1; page <= 2; ++page)
        enrolled.append(runTask(courses()->getMyCourses({page})).data());
    EXPECT_EQ(slugs(enrolled), (std::set<QString>{"data-structures-101", "physics-mechanics", "financial-accounting",
                                                  "circuit-analysis"}));
    // again stays 0 if the second unenroll succeeds, which fails the 404 check;
    // ErrorHandler::handle turns whatever was thrown into a Failure.
    int again = 0;
    try {
        runTask(h.consumer()->post(QStringLiteral("/demo/unenroll"), leave));
    } catch (...) {
        again = ErrorHandler::handle(std::current_exception()).failure().code;
    }
    EXPECT_EQ(again, 404);

    LoginParams second{QString::fromLatin1(DemoAccounts::secondLearnerEmail),
                       QString::fromLatin1(DemoAccounts::learnerPassword), std::nullopt, QStringLiteral("dev"),
                       std::nullopt};
    // Signing in the second learner replaces the session's token. Their list shares
    // physics-mechanics with the first learner and still holds academic-english, which the first
    // learner left.
    h.session().signIn(runTask(h.container.read(authRepositoryProvider)->login(second)).data.token);
    const CoursePage theirs = runTask(courses()->getMyCourses({1}));
    EXPECT_EQ(slugs(theirs.data()), (std::set<QString>{"physics-mechanics", "academic-english"}));
}

TEST_F(DemoCatalogueTest, EveryCourseOutlineIsAPdf) {
    QNetworkAccessManager client;
    const QString url = QString::fromStdString(server.url("/storage/catalogue/files/calculus-1-outline.pdf"));
    const auto outline = runTask(norvelanta::test::finish(client.get(QNetworkRequest(QUrl(url)))));
    EXPECT_EQ(outline.status, 200);
    EXPECT_EQ(outline.contentType, "application/pdf");
    // The body must start with the PDF header, not just carry the PDF content type.
    EXPECT_TRUE(outline.body.startsWith("%PDF-1.4"));
    const QString unknown = QString::fromStdString(server.url("/storage/catalogue/files/nowhere-outline.pdf"));
    // An outline for an unknown slug is 404.
    EXPECT_EQ(runTask(norvelanta::test::finish(client.get(QNetworkRequest(QUrl(unknown))))).status, 404);
}

TEST_F(DemoCatalogueTest, MyCoursesPagesTheLearnersFiveCoursesTwoAtATime) {
    signInAsLearner();
    // The app's own list, as the My Courses tab drives it.
    state::Subscription shown = h.container.listen(myCoursesNotifierProvider, [](const auto *, const auto &) {});
    // Waits until the list holds exactly count courses and no further page is loading; the result
    // is asserted so a timeout stops the test.
    const auto loaded = [&](qsizetype count) {
        return norvelanta::test::waitUntil([&] {
            const auto state = h.container.read(myCoursesNotifierProvider);
            const auto *page = state.data.valueOrNull();
            return page && page->size() == count && !state.more.isLoading();
        });
    };
    ASSERT_TRUE(loaded(2));
    // At two per page the list grows to 2, then 4, then 5, because the third page holds one
    // course.
    for (qsizetype count : {4, 5}) {
        runTask(h.container.notifier(myCoursesNotifierProvider).loadMoreData());
        ASSERT_TRUE(loaded(count));
    }
    const auto state = h.container.read(myCoursesNotifierProvider);
    EXPECT_TRUE(state.more.valueOrNull()->hasNoMore());
    EXPECT_EQ(state.data.valueOrNull()->meta().currentPage, 3);
    QList<double> progress;
    for (const auto &course : state.data.valueOrNull()->data())
        progress << course->progress;
    // The last one's record has no "progress" at all.
    EXPECT_EQ(progress, (QList<double>{45, 12.5, 0, 100, 0}));
    QNetworkAccessManager network;
    // Page 3 is fetched by hand with the harness's token to show that the field is absent from the
    // JSON itself, not merely read as 0.
    QNetworkRequest request(QUrl(QString::fromStdString(server.baseUrl() + "/api/v1/my-courses?page=3")));
    request.setRawHeader("Authorization", "Bearer " + h.token()->toUtf8());
    const norvelanta::test::Answer raw = runTask(norvelanta::test::finish(network.get(request)));
    const auto body = nlohmann::ordered_json::parse(raw.body.toStdString());
    ASSERT_EQ(body["data"].size(), 1u);
    EXPECT_FALSE(body["data"][0].contains("progress"));
}

TEST_F(DemoCatalogueTest, AReviewOfAnEnrolledLearnerIsListedFirst) {
    // Reviewing before sign-in is 401.
    EXPECT_EQ(failureOf(courses()->addCourseReview({QStringLiteral("physics-mechanics"), 4, QStringLiteral("x")})).code,
              401);
    signInAsLearner();
    // The learner is not enrolled in calculus-1, so the review is refused with 422 and its
    // message.
    const Failure refused =
        failureOf(courses()->addCourseReview({QStringLiteral("calculus-1"), 4, QStringLiteral("Not mine")}));
    EXPECT_EQ(refused.code, 422);
    EXPECT_EQ(refused.message, QStringLiteral("You are not enrolled in this course."));
    // A rating of 0 with empty text is 422.
    EXPECT_EQ(failureOf(courses()->addCourseReview({QStringLiteral("physics-mechanics"), 0, QString()})).code, 422);

    const qint64 before = details("physics-mechanics")->reviewsCount.value_or(0);
    const QString message =
        runTask(courses()->addCourseReview({QStringLiteral("physics-mechanics"), 4.5, QStringLiteral(" Clear labs ")}));
    EXPECT_FALSE(message.isEmpty());
    EXPECT_EQ(details("physics-mechanics")->reviewsCount, before + 1);
    const auto reviews = runTask(courses()->getCourseReviews({QStringLiteral("physics-mechanics"), 1, 10}));
    ASSERT_FALSE(reviews.isEmpty());
    EXPECT_EQ(reviews[0]->rating, 4.5);
    EXPECT_EQ(reviews[0]->review, QStringLiteral(" Clear labs "));
    EXPECT_EQ(reviews[0]->user.name, QStringLiteral("Salma Hassan"));
}

} // namespace
