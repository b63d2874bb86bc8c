/*
 * Checks the universities repository's request shapes and its reading of replies against the
 * fixture server, with the repository read from the harness container. The first test issues four
 * list requests and compares their paths and query strings in the order sent. The second reads
 * education stages and maps each malformed body or error status to the failure it expects.
 */
#include <gtest/gtest.h>

#include "core/api/error_handler.h"
#include "features/universities/data/universities_repository.h"
#include "support/api_test_support.h"
#include "support/fixture_server.h"
#include "support/run_task.h"

using norvelanta::fixture::Reply;
using norvelanta::fixture::Server;
using norvelanta::test::runTask;

namespace {

class UniversitiesRepositoryTest : public ::testing::Test {
protected:
    std::shared_ptr<UniversitiesRepository> repository() { return h.container.read(universitiesRepositoryProvider); }

    Server server;
    api_test::Harness h{server};
};

TEST_F(UniversitiesRepositoryTest, AsksEachListWithItsOwnQuery)
{
    server.reply("GET", "/api/v1/home/section-data/3",
                 Reply::json(R"({"data":[{"id":9,"name":"Cairo","image":"https://u/9.png"}],
                                 "meta":{"current_page":1,"last_page":2,"per_page":1,"total":2}})"));
    server.reply("GET", "/api/v1/colleges", Reply::json(R"({"data":[{"id":901,"name":"Engineering"}]})"));

    // The middle argument 3 shows up as the section segment of the path, and a null search string
    // still goes out as an empty search= parameter.
    const auto universities = runTask(repository()->getUniversities({1, 3, QString()}));
    ASSERT_EQ(universities.data().size(), 1);
    EXPECT_EQ(universities.meta().lastPage, 2);
    // The search text is percent-encoded: the space becomes %20 and the plus becomes %2B, so the
    // server cannot read the plus as a space.
    runTask(repository()->getUniversities({2, 3, QStringLiteral("ain shams+")}));
    // Colleges for university 9 are asked with an indexed parameter. The reply has no
    // courses_count, and the college reads it as 0.
    const auto colleges = runTask(repository()->getColleges({1, {9}}));
    ASSERT_EQ(colleges.data().size(), 1);
    EXPECT_EQ(colleges.data()[0]->coursesCount, 0);
    // An empty list of universities leaves that parameter out, so only page=1 is sent.
    runTask(repository()->getColleges({1, {}}));

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].query, "page=1&search=");
    EXPECT_EQ(requests[1].query, "page=2&search=ain%20shams%2B");
    EXPECT_EQ(requests[2].path, "/api/v1/colleges");
    EXPECT_EQ(requests[2].query, "page=1&universitie_id[0]=9");
    EXPECT_EQ(requests[3].query, "page=1");
}

TEST_F(UniversitiesRepositoryTest, StagesAreNumbersInTheServersOrder)
{
    server.reply("GET", "/api/v1/colleges/education-stage/901", Reply::json(R"({"data":[1,2,4.0]})"));
    // The number 4.0 reads as the integer 4, the order is kept as sent, and the stages request
    // carries no query at all.
    EXPECT_EQ(runTask(repository()->getEducationStages(901)), (QList<qint64>{1, 2, 4}));
    EXPECT_EQ(server.lastRequest()->query, "");

    struct Row {
        const char *name;
        Reply reply;
        Failure expected;
    };
    // A non-number element, an object in place of the list, and a missing data field all give the
    // unknown failure. A 404 keeps the server's status and message.
    const Row rows[] = {
        {"a stage that is not a number", Reply::json(R"({"data":[1,"2"]})"), Failures::unknown()},
        {"data not a list", Reply::json(R"({"data":{"1":1}})"), Failures::unknown()},
        {"no data", Reply::json(R"({})"), Failures::unknown()},
        {"an error status", Reply::message("College not found.", 404), Failure{404, "College not found."}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        server.reply("GET", "/api/v1/colleges/education-stage/5", row.reply);
        EXPECT_EQ(api_test::failureOf(repository()->getEducationStages(5)), row.expected);
    }
}

} // namespace
