#pragma once

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/routes/navigator.h"
#include "core/routes/snack_bar_host.h"
#include "core/widgets/snack_bar_content.h"
#include "features/courses/presentation/details/course_bottom_action_bar.h"
#include "features/courses/presentation/details/course_details_screen.h"
#include "generated/l10n/app_localizations.h"
#include "state/clock.h"
#include "support/api_test_support.h"
#include "support/course_test_support.h"
#include "support/fixture_server.h"
#include "support/navigation_test_support.h"
#include "support/wait_until.h"

// The details page in a window as the root builds it: the navigator with
// the snack-bar host above it; navigation through the app's router is
// recorded, and the backend is a loopback server.
class CourseDetailsPageTest : public ::testing::Test {
protected:
    using json = course_test::json;
    using Reply = norvelanta::fixture::Reply;

    CourseDetailsPageTest()
    {
        AppLocalizations::load(QStringLiteral("en"));
        window.resize(420, 800);
        navigator = new Navigator(h.container, {detailsRoute()}, QStringLiteral("/home"), &window);
        navigator->resize(window.size());
        host = new SnackBarHost(&window, clock);
        window.show();
    }
    ~CourseDetailsPageTest() override
    {
        delete navigator;
        flushDeletes();
    }

    static AppRoute detailsRoute()
    {
        return {QStringLiteral("/details"), QStringLiteral("/details"),
                [](state::Container &c, const RouteRequest &request) -> QWidget * {
                    const QString *slug = std::any_cast<QString>(&request.argument);
                    return slug ? new CourseDetailsScreen(c, *slug) : nullptr;
                }};
    }

    // Serves a course (every key as the test support has it, then
    // `change`), its lesson tree and its first reviews.
    void serve(const std::string &slug, const std::function<void(json &)> &change, json tree = json::array(),
               json reviews = course_test::pageJson(json::array()))
    {
        json course = course_test::courseJson(slug, "Intro to C");
        change(course);
        server.reply("GET", "/api/v1/courses/show/" + slug, Reply::json(json{{"data", course}}.dump()));
        server.reply("GET", "/api/v1/courses/sections/" + slug, Reply::json(json{{"data", tree}}.dump()));
        server.reply("GET", "/api/v1/courses/reviews/" + slug, Reply::json(reviews.dump()));
    }
    // As serve, with the course as a signed-in learner sees it changed
    // further by `signedIn`: a request that carries a token gets that one.
    void serveBySession(const std::string &slug, const std::function<void(json &)> &change,
                        const std::function<void(json &)> &signedIn)
    {
        serve(slug, change);
        json course = course_test::courseJson(slug, "Intro to C");
        change(course);
        json theirs = course;
        signedIn(theirs);
        const std::string out = json{{"data", course}}.dump();
        const std::string in = json{{"data", theirs}}.dump();
        server.on("GET", "/api/v1/courses/show/" + slug, [out, in](const norvelanta::fixture::Request &request) {
            return Reply::json(request.header("Authorization") ? in : out);
        });
    }
    // The sign-in page as the guard meets it: the learner signs in there.
    void signInWhenAsked()
    {
        router().pushResults[QStringLiteral("/sign_in")] = true;
        router().whilePushed[QStringLiteral("/sign_in")] = [this] { h.session().signIn(QStringLiteral("tok")); };
    }
    CourseDetailsScreen *open(const QString &slug)
    {
        (void)navigator->push(QStringLiteral("/details"), slug);
        navigator->finishTransitions();
        auto *screen = qobject_cast<CourseDetailsScreen *>(navigator->currentPage());
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    std::size_t requestsTo(const std::string &path) const
    {
        std::size_t n = 0;
        for (const auto &request : server.requests())
            n += request.path == path ? 1 : 0;
        return n;
    }
    SnackBarContent *snackBar() const { return qobject_cast<SnackBarContent *>(host->currentQueuedMessage()); }
    norvelanta::test::RecordingRouter &router() { return *h.router; }

    norvelanta::fixture::Server server;
    api_test::Harness h{server};
    std::shared_ptr<state::FakeClock> clock = std::make_shared<state::FakeClock>();
    QWidget window;
    Navigator *navigator = nullptr;
    SnackBarHost *host = nullptr;
};
