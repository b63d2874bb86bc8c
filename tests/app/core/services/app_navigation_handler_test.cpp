/*
 * Feeds notification data parsed from JSON to the navigation handler and checks, through a
 * recording router, which route is pushed and with which slug. Only a course with a string slug
 * opens the course details with that slug; a course whose slug is missing, null or a number opens
 * nothing. Any other string type, a null type or a missing type opens the notifications with no
 * slug. A type that is a number or a list opens nothing.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/services/app_navigation_handler.h"
#include "services_test_support.h"
#include "support/recording_router.h"

using norvelanta::test::RecordingRouter;

namespace {

struct NavigationCase {
    const char *name;
    const char *data;  // JSON object
    const char *route; // empty: nothing is pushed
    const char *slug;
};

// Lets gtest print a case by its name in failure messages instead of its raw bytes.
void PrintTo(const NavigationCase &c, std::ostream *os) {
    *os << c.name;
}

class NavigationDataTest : public ::testing::TestWithParam<NavigationCase> {};

TEST_P(NavigationDataTest, PushesTheRouteOfTheData) {
    const NavigationCase &c = GetParam();
    auto router = std::make_shared<RecordingRouter>();
    AppNavigationHandler(router).handleNavigationData(nlohmann::ordered_json::parse(c.data));
    // An empty route text marks the cases where nothing at all may be pushed.
    if (QString::fromUtf8(c.route).isEmpty()) {
        EXPECT_TRUE(router->pushes().empty());
    } else {
        const auto push = router->onlyPush();
        ASSERT_TRUE(push.has_value()) << router->pushes().size() << " pushes";
        EXPECT_EQ(push->first, QString::fromUtf8(c.route));
        EXPECT_EQ(push->second, QString::fromUtf8(c.slug));
    }
    // Every recorded navigation must also be a push, so the handler never replaces the page shown.
    EXPECT_EQ(router->navigations().size(), router->pushes().size()) << "nothing is replaced";
}

// The last argument names each generated test after its case, so a failing one reads as
// PushesTheRouteOfTheData/CourseWithSlug and so on.
INSTANTIATE_TEST_SUITE_P(
    Cases, NavigationDataTest,
    ::testing::Values(
        NavigationCase{"CourseWithSlug", R"({"type":"course","slug":"intro-c"})", "/course_details", "intro-c"},
        NavigationCase{"CourseWithoutSlug", R"({"type":"course"})", "", ""},
        NavigationCase{"CourseWithNullSlug", R"({"type":"course","slug":null})", "", ""},
        NavigationCase{"CourseWithNumericSlug", R"({"type":"course","slug":7})", "", ""},
        NavigationCase{"PaymentWithSlug", R"({"type":"payment","slug":"x"})", "/notifications", ""},
        NavigationCase{"DiscussionWithNumericSlug", R"({"type":"discussion","slug":7})", "/notifications", ""},
        NavigationCase{"UnknownType", R"({"type":"quiz","slug":"x"})", "/notifications", ""},
        NavigationCase{"NoType", R"({"id":4,"slug":"x"})", "/notifications", ""},
        NavigationCase{"NullType", R"({"type":null,"slug":"x"})", "/notifications", ""},
        NavigationCase{"NumericType", R"({"type":1,"slug":"x"})", "", ""},
        NavigationCase{"ListType", R"({"type":["course"],"slug":"x"})", "", ""}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
