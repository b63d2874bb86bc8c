/*
 * Exercises ReviewAnswersScreen against a fixture server that answers the assignment-answers
 * request for id 8. answer() and answersBody() build the JSON the screen parses. Each test opens
 * the screen and waits for the async view to leave Loading. It then reads the result through named
 * child widgets: answer cards with their badges, numbered question labels, the score text and the
 * progress bar. The last test also reads the provider's stored failure and checks that retry sends
 * a fresh request.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "core/api/widgets/app_error_widget.h"
#include "core/api/widgets/async_state_widget.h"
#include "core/design_system/app_theme.h"
#include "core/widgets/app_buttons.h"
#include "features/courses/presentation/quiz/review_answers_provider.h"
#include "features/courses/presentation/quiz/review_answers_screen.h"
#include "features/courses/presentation/widgets/custom_progress_bar.h"
#include "generated/l10n/app_localizations.h"
#include "support/api_test_support.h"
#include "support/course_test_support.h"
#include "support/fixture_server.h"
#include "support/wait_until.h"

using course_test::json;
using norvelanta::fixture::Reply;
using norvelanta::fixture::Server;
using norvelanta::test::waitUntil;

namespace {

// The id at the end must match the 8 given to the screen and to reviewAnswersProvider.
const char *const kAnswersPath = "/api/v1/courses/assignment/answers/8";

// `correct` and `selected` are JSON values, so a test can pass null or an empty string for either
// option.
json answer(const std::string &question, const json &correct, const json &selected, bool right) {
    return {{"question", question},
            {"correct_option", correct},
            {"selected_option", selected},
            {"is_correct", right},
            {"created_at", "2026-12-01T10:00:00Z"}};
}

// incorrect_answers is derived as total - correct, so the header's counts always agree with each
// other.
std::string answersBody(int total, int correct, json answers) {
    return json{{"data",
                 {{"result", {{"assignment", "Quiz"}, {"total_questions", total}, {"correct_answers", correct},
                              {"incorrect_answers", total - correct}}},
                  {"answers", std::move(answers)}}}}
        .dump();
}

using Kind = AnswerBadge::Kind;
using Badges = std::vector<std::pair<Kind, QString>>;

class ReviewAnswersScreenTest : public ::testing::Test {
protected:
    // Loads the English strings, so labels compare against the English texts.
    ReviewAnswersScreenTest() { AppLocalizations::load(QStringLiteral("en")); }

    std::unique_ptr<ReviewAnswersScreen> open() {
        auto screen = std::make_unique<ReviewAnswersScreen>(h.container, 8);
        screen->resize(390, 780);
        screen->show();
        // Returns once the view shows Data or Error; each test asserts which one.
        EXPECT_TRUE(waitUntil([&] { return screen->answersView()->currentView() != AsyncView::Loading; }));
        return screen;
    }
    // Each card's badges, in order.
    static std::vector<Badges> badges(const ReviewAnswersScreen &screen) {
        std::vector<Badges> cards;
        // Cards are found by object name, and each card's AnswerBadge children are kept as kind
        // and text pairs, so a test can compare a whole screen in one value.
        for (QWidget *card : screen.answersView()->findChildren<QWidget *>(QStringLiteral("answerCard"))) {
            Badges row;
            for (AnswerBadge *badge : card->findChildren<AnswerBadge *>())
                row.emplace_back(badge->kind(), badge->text());
            cards.push_back(row);
        }
        return cards;
    }
    // Counts only requests to the answers path, so a retry can be told apart from other traffic.
    std::size_t requests() const {
        std::size_t n = 0;
        for (const auto &r : server.requests())
            n += r.path == kAnswersPath ? 1 : 0;
        return n;
    }

    Server server;
    api_test::Harness h{server};
};

TEST_F(ReviewAnswersScreenTest, ShowsThePickAndTheRightOptionOnlyWhereThereIsOne) {
    server.reply("GET", kAnswersPath,
                 Reply::json(answersBody(
                     10, 7,
                     json::array({answer("Wrong, nothing picked", "Queue", nullptr, false),
                                  answer("Right, nothing picked", "Queue", nullptr, true),
                                  answer("Wrong, no right option", nullptr, "Stack", false),
                                  answer("Wrong, empty right option", "", "Stack", false),
                                  answer("Wrong", "Queue", "Stack", false), answer("Right", "Queue", "Queue", true)}))));
    auto screen = open();
    ASSERT_EQ(screen->answersView()->currentView(), AsyncView::Data);
    // Read per case: a null pick shows N/A. A correctAnswer badge with the right option follows
    // only a wrong pick whose right option is neither null nor empty. A right answer shows its
    // pick alone.
    const std::vector<Badges> expected = {
        {{Kind::wrong, "N/A"}, {Kind::correctAnswer, "Queue"}},
        {{Kind::correct, "N/A"}},
        {{Kind::wrong, "Stack"}},
        {{Kind::wrong, "Stack"}},
        {{Kind::wrong, "Stack"}, {Kind::correctAnswer, "Queue"}},
        {{Kind::correct, "Queue"}},
    };
    EXPECT_EQ(badges(*screen), expected);

    QStringList titles;
    for (QLabel *title : screen->answersView()->findChildren<QLabel *>(QStringLiteral("answerQuestion")))
        titles << title->text();
    // Question labels are prefixed with their 1-based position and a dash.
    EXPECT_EQ(titles.first(), QStringLiteral("1- Wrong, nothing picked"));
    EXPECT_EQ(titles.last(), QStringLiteral("6- Right"));

    const auto *score = screen->answersView()->findChild<QLabel *>(QStringLiteral("scoreText"));
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->text(), QStringLiteral("7 / 10"));
    const auto *bar = screen->answersView()->findChild<CustomProgressBar *>();
    ASSERT_NE(bar, nullptr);
    // The bar holds the fraction answered right, so 7 of 10 gives 0.7.
    EXPECT_NEAR(bar->value(), 0.7, 1e-9);

    // Filled green or red, the right option outlined.
    const auto all = screen->answersView()->findChildren<AnswerBadge *>();
    // Badges come in creation order: the first card's wrong pick, then its correctAnswer badge,
    // then the second card's correct pick.
    EXPECT_EQ(all[0]->fillColor(), AppTheme::colors().error());
    EXPECT_EQ(all[1]->fillColor(), QColor(Qt::transparent));
    EXPECT_EQ(all[2]->fillColor(), AppTheme::colors().green());
}

TEST_F(ReviewAnswersScreenTest, NoQuestionsShowTheHeaderAloneWithAnEmptyBar) {
    server.reply("GET", kAnswersPath, Reply::json(answersBody(0, 0, json::array())));
    auto screen = open();
    ASSERT_EQ(screen->answersView()->currentView(), AsyncView::Data);
    EXPECT_TRUE(badges(*screen).empty());
    EXPECT_EQ(screen->answersView()->findChild<QLabel *>(QStringLiteral("scoreText"))->text(), QStringLiteral("0 / 0"));
    // With zero questions the score reads 0 / 0 and the bar holds 0.0, not a ratio of 0 by 0.
    EXPECT_EQ(screen->answersView()->findChild<CustomProgressBar *>()->value(), 0.0);
    EXPECT_EQ(screen->answersView()->findChild<QLabel *>(QStringLiteral("youScored"))->text(),
              AppLocalizations::of(QLocale(QStringLiteral("en"))).reviewAnswersScreenYouScoredLabel());
}

TEST_F(ReviewAnswersScreenTest, AMalformedAnswerFailsTheScreenAndRetryFetchesAgain) {
    json bad = answer("Q", "A", "A", true);
    // Dropping created_at from a single answer makes the whole response fail to read.
    bad.erase("created_at");
    server.reply("GET", kAnswersPath, Reply::json(answersBody(1, 1, json::array({bad}))));
    auto screen = open();
    ASSERT_EQ(screen->answersView()->currentView(), AsyncView::Error);
    auto *error = qobject_cast<AppErrorWidget *>(screen->answersView()->currentWidget());
    ASSERT_NE(error, nullptr);
    // A reader failure is the unknown failure, -7, with its text shown.
    const std::exception_ptr shown = h.container.read(reviewAnswersProvider(8)).error();
    try {
        std::rethrow_exception(shown);
    } catch (const ErrorHandler &failure) {
        EXPECT_EQ(failure.failure().code, -7);
        EXPECT_EQ(error->message(), failure.failure().message);
    } catch (...) {
        ADD_FAILURE() << "not an ErrorHandler";
    }

    // Registered before the retry, so the second fetch receives a well-formed answer.
    server.reply("GET", kAnswersPath, Reply::json(answersBody(1, 1, json::array({answer("Q", "A", "A", true)}))));
    QTest::mouseClick(error->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return screen->answersView()->currentView() == AsyncView::Data; }));
    // Two requests: the failed load and the retry.
    EXPECT_EQ(requests(), 2u);
    EXPECT_EQ(badges(*screen), (std::vector<Badges>{{{Kind::correct, "A"}}}));
}

} // namespace
