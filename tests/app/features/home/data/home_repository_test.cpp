/*
 * Tests HomeRepository against the fixture server: the home section list, each kind of section
 * content, and how malformed or error answers fail. The repository is read from the harness
 * container, and runTask drives each coroutine to its result. drop wraps calls with different
 * result types into one void task, so a single table can pass every call to failureOf and compare
 * the Failure it ends with.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/api/error_handler.h"
#include "features/home/data/home_repository.h"
#include "support/api_test_support.h"
#include "support/course_test_support.h"
#include "support/fixture_server.h"
#include "support/run_task.h"

using course_test::json;
using norvelanta::fixture::Reply;
using norvelanta::fixture::Server;
using norvelanta::test::runTask;
using api_test::failureOf;

namespace {

class HomeRepositoryTest : public ::testing::Test {
protected:
    // Reads the repository from the harness container each time; the server and harness below are
    // set up before any test body runs.
    std::shared_ptr<HomeRepository> repository() { return h.container.read(homeRepositoryProvider); }

    Server server;
    api_test::Harness h{server};
};

TEST_F(HomeRepositoryTest, ReadsTheSectionsInOrderWithTheirKinds)
{
    // The first id is sent as the float 7.0 and is still read as the integer 7, while an id sent
    // as text fails in the failure table; the list's order is kept although the ids are not
    // sorted.
    const json sections = {{"data",
                            json::array({{{"id", 7.0}, {"type", "courses_top_rated"}, {"name", "Top"}},
                                         {{"id", 1}, {"type", "banners"}, {"name", "Offers"}},
                                         {{"id", 2}, {"type", "categories"}, {"name", "Categories"}},
                                         {{"id", 3}, {"type", "universities"}, {"name", "Universities"}},
                                         {{"id", 4}, {"type", "courses_all"}, {"name", "All"}},
                                         {{"id", 5}, {"type", "courses_popular"}, {"name", "Popular"}},
                                         {{"id", 6}, {"type", "courses_trending"}, {"name", "Trending"}},
                                         {{"id", 8}, {"type", "single_banner"}, {"name", "Wide"}}})}};
    server.reply("GET", "/api/v1/home/sections", Reply::json(sections.dump()));
    const QList<HomeLayout> layouts = runTask(repository()->getHomeLayouts());
    // Each type string maps to its own HomeLayoutType, and the order matches the server's.
    const QList<HomeLayout> expected = {
        {7, HomeLayoutType::topRatedCourses, "Top"},  {1, HomeLayoutType::banners, "Offers"},
        {2, HomeLayoutType::categories, "Categories"}, {3, HomeLayoutType::universities, "Universities"},
        {4, HomeLayoutType::allCourses, "All"},        {5, HomeLayoutType::popularCourses, "Popular"},
        {6, HomeLayoutType::trendingCourses, "Trending"}, {8, HomeLayoutType::singleBanner, "Wide"},
    };
    EXPECT_EQ(layouts, expected);
    EXPECT_EQ(server.lastRequest()->query, "");
}

TEST_F(HomeRepositoryTest, ReadsEachKindOfSectionContentFromItsPath)
{
    // The second banner has only an image, and its url comes back as nullopt; image is the one
    // field a banner must have, as the failure table shows.
    server.reply("GET", "/api/v1/home/section-data/11",
                 Reply::json(R"({"data":[{"image":"https://cdn.example/b1.png","url":"https://example.com/a",
                                "name":"A","description":null,"course_slug":"intro-c"},
                               {"image":"https://cdn.example/b2.png"}]})"));
    // A single banner's data is one object, not a list.
    server.reply("GET", "/api/v1/home/section-data/12",
                 Reply::json(R"({"data":{"image":"https://cdn.example/wide.png","url":"https://example.com/w"}})"));
    // id 3.0 and courses_count 12.0 are both read as integers.
    server.reply("GET", "/api/v1/home/section-data/13",
                 Reply::json(R"({"data":[{"id":3.0,"name":"Maths","image":"https://cdn.example/c.svg","courses_count":12.0}]})"));
    server.reply("GET", "/api/v1/home/section-data/14",
                 Reply::json(R"({"data":[{"id":9,"name":"Cairo","image":"https://cdn.example/u.png"}]})"));
    server.reply("GET", "/api/v1/home/section-data/15",
                 Reply::json(json{{"data", json::array({course_test::courseJson("a"), course_test::courseJson("b")})}}.dump()));

    const auto banners = runTask(repository()->getBanners(11));
    ASSERT_EQ(banners.size(), 2);
    EXPECT_EQ(banners[0]->image, "https://cdn.example/b1.png");
    EXPECT_EQ(banners[0]->url, std::optional<QString>("https://example.com/a"));
    EXPECT_EQ(banners[1]->url, std::nullopt);

    const auto wide = runTask(repository()->getSingleBanner(12));
    EXPECT_EQ(wide->image, "https://cdn.example/wide.png");

    const auto categories = runTask(repository()->getCategories(13));
    ASSERT_EQ(categories.size(), 1);
    EXPECT_EQ(categories[0]->id, 3);
    EXPECT_EQ(categories[0]->coursesCount, 12);

    const auto universities = runTask(repository()->getUniversities(14));
    ASSERT_EQ(universities.size(), 1);
    // A university without courses_count reads it as 0.
    EXPECT_EQ(universities[0]->coursesCount, 0);

    const auto courses = runTask(repository()->getCourses(15));
    ASSERT_EQ(courses.size(), 2);
    EXPECT_EQ(courses[1]->slug, "b");
    // None of the content requests carries a query string.
    for (const auto &request : server.requests())
        EXPECT_EQ(request.query, "") << request.path;
}

using Call = std::function<QCoro::Task<void>(std::shared_ptr<HomeRepository>)>;

// Awaits the task and discards its value, so calls with any result type fit the Call type, while a
// failure still leaves through the co_await.
template <class T> QCoro::Task<void> drop(QCoro::Task<T> task)
{
    co_await std::move(task);
}

// One bad element fails the whole answer, always with the unknown failure;
// an error status keeps its code and the server's message.
TEST_F(HomeRepositoryTest, BadAnswersFailAsAWhole)
{
    const Call layouts = [](auto r) { return drop(r->getHomeLayouts()); };
    const Call banners = [](auto r) { return drop(r->getBanners(1)); };
    const Call single = [](auto r) { return drop(r->getSingleBanner(1)); };
    const Call categories = [](auto r) { return drop(r->getCategories(1)); };
    const Call universities = [](auto r) { return drop(r->getUniversities(1)); };
    const Call courses = [](auto r) { return drop(r->getCourses(1)); };
    json courseWithoutSlug = course_test::courseJson();
    courseWithoutSlug.erase("slug");
    struct Row {
        const char *name;
        const char *path;
        Reply reply;
        Call call;
        Failure expected;
    };
    const Failure unknown = Failures::unknown();
    const char *sections = "/api/v1/home/sections";
    const char *data = "/api/v1/home/section-data/1";
    // Each row passes one malformed element or wrong shape; with "a banner without image" the
    // first element is valid, yet the whole list still fails.
    const Row rows[] = {
        {"an unknown kind", sections,
         Reply::json(R"({"data":[{"id":1,"type":"banners","name":"A"},{"id":2,"type":"courses_new","name":"B"}]})"),
         layouts, unknown},
        {"a kind that is not a text", sections, Reply::json(R"({"data":[{"id":1,"type":1,"name":"A"}]})"), layouts,
         unknown},
        {"an id as text", sections, Reply::json(R"({"data":[{"id":"1","type":"banners","name":"A"}]})"), layouts,
         unknown},
        {"no name", sections, Reply::json(R"({"data":[{"id":1,"type":"banners"}]})"), layouts, unknown},
        {"data an object", sections, Reply::json(R"({"data":{"id":1,"type":"banners","name":"A"}})"), layouts,
         unknown},
        {"a banner with a numeric name", data, Reply::json(R"({"data":[{"image":"x.png","name":5}]})"), banners,
         unknown},
        {"a banner with a numeric url", data, Reply::json(R"({"data":[{"image":"x.png","url":5}]})"), banners,
         unknown},
        {"a banner without image", data, Reply::json(R"({"data":[{"image":"x.png"},{"url":"https://a.example"}]})"),
         banners, unknown},
        {"a single banner whose data is a list", data, Reply::json(R"({"data":[{"image":"x.png"}]})"), single,
         unknown},
        {"a single banner whose data is null", data, Reply::json(R"({"data":null})"), single, unknown},
        {"a category without name", data, Reply::json(R"({"data":[{"id":1,"image":"x.svg"}]})"), categories,
         unknown},
        {"a university with a numeric image", data, Reply::json(R"({"data":[{"id":1,"name":"U","image":3}]})"),
         universities, unknown},
        {"a course without slug", data, Reply::json(json{{"data", json::array({courseWithoutSlug})}}.dump()), courses,
         unknown},
        {"an error status", data, Reply::message("Section not found.", 404), courses, Failure{404, "Section not found."}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The row's reply is registered for its path right before its call, so it is the answer
        // that call gets, even where several rows share a path.
        server.reply("GET", row.path, row.reply);
        EXPECT_EQ(failureOf(row.call(repository())), row.expected);
    }
}

} // namespace
