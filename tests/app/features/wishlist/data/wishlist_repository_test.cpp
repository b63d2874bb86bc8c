/*
 * Checks the wishlist repository's favourites request and how its failures come out, with the
 * repository read from the harness container against a fixture server. The first test signs in and
 * expects one GET carrying the page query and a bearer token built from the session. The second
 * maps each bad reply to the error code it expects.
 */
#include <gtest/gtest.h>

#include "features/wishlist/data/wishlist_repository.h"
#include "support/api_test_support.h"
#include "support/course_test_support.h"
#include "support/fixture_server.h"
#include "support/run_task.h"

using course_test::json;
using norvelanta::fixture::Reply;
using norvelanta::fixture::Server;
using norvelanta::test::runTask;

namespace {

class WishlistRepositoryTest : public ::testing::Test {
protected:
    std::shared_ptr<WishlistRepository> repository() { return h.container.read(wishlistRepositoryProvider); }

    Server server;
    api_test::Harness h{server};
};

TEST_F(WishlistRepositoryTest, AsksForOnePageOfFavouritesAndReadsItsCourses)
{
    h.session().signIn(QStringLiteral("tok"));
    json favourite = course_test::courseJson("calculus-1", "Calculus I");
    favourite["is_favorite"] = true;
    // Of pageJson's numbers, this test reads back 2 as the page's currentPage and 21 as its total.
    server.reply("GET", "/api/v1/favorites", Reply::json(course_test::pageJson(json::array({favourite}), 2, 3, 10, 21).dump()));
    const auto page = runTask(repository()->getFavorites({2}));
    ASSERT_EQ(page.size(), 1);
    EXPECT_EQ(page[0]->slug, QStringLiteral("calculus-1"));
    EXPECT_TRUE(page[0]->isFavorite);
    EXPECT_EQ(page.meta().currentPage, 2);
    EXPECT_EQ(page.meta().total, 21);
    const auto request = server.lastRequest();
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->method, "GET");
    EXPECT_EQ(request->query, "page=2");
    EXPECT_EQ(request->header("Authorization"), std::optional<std::string>("Bearer tok"));
}

TEST_F(WishlistRepositoryTest, EveryFailureLeavesAsAnErrorHandler)
{
    // A course without is_favorite is one the course reader rejects.
    json broken = course_test::courseJson();
    broken.erase("is_favorite");
    struct Case {
        const char *name;
        Reply reply;
        int code;
    };
    // A 401 keeps its status as the code. A rejected course and a body that is not a page both
    // give -7, and a dropped connection gives -6.
    const Case cases[] = {
        {"signed out", Reply::json(R"({"message":"Unauthenticated."})", 401), 401},
        {"a course the reader rejects", Reply::json(course_test::pageJson(json::array({broken})).dump()), -7},
        {"not a page", Reply::json(R"([1, 2])"), -7},
        {"connection dropped", Reply::dropped(), -6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.reply("GET", "/api/v1/favorites", c.reply);
        EXPECT_EQ(api_test::failureOf(repository()->getFavorites({1})).code, c.code);
    }
}

} // namespace
