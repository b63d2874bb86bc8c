/*
 * Tests the quiz result screen, which is built straight from a graded response and an assignment
 * id, with no request to the server. Each test opens the screen, then reads the score ring, the
 * verdict labels and the review button, or checks the navigation that the harness's recording
 * router saw.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "core/widgets/app_buttons.h"
#include "features/courses/presentation/quiz/quiz_result_screen.h"
#include "features/courses/presentation/quiz/score_ring.h"
#include "generated/l10n/app_localizations.h"
#include "support/api_test_support.h"
#include "support/fixture_server.h"

using norvelanta::fixture::Server;
using norvelanta::test::RecordingRouter;

namespace {

class QuizResultScreenTest : public ::testing::Test {
protected:
    // English texts are loaded before every test, so that the expected labels read from
    // AppLocalizations match what the screen shows.
    QuizResultScreenTest() { AppLocalizations::load(QStringLiteral("en")); }

    // The response is built with the total first and the correct count second, and the assignment
    // id is 8. The phone-sized resize and show let the layout run before anything is read.
    std::unique_ptr<QuizResultScreen> open(qint64 correct, qint64 total) {
        auto screen = std::make_unique<QuizResultScreen>(h.container, QuizResultArgs{SubmitAssignmentResponse{total, correct}, 8});
        screen->resize(390, 780);
        screen->show();
        return screen;
    }

    // The server is declared before the harness that is built from it, so it is constructed first
    // and destroyed last.
    Server server;
    api_test::Harness h{server};
};

// The threshold is strictly above half: 6/11 ≈ 0.545 passes while 5/10 = 0.5 fails. 12/10 fills
// the ring only to 1.0, yet its text still reads "12/10", and 0/0 gives an empty ring instead of
// dividing by zero.
TEST_F(QuizResultScreenTest, TheVerdictIsMoreThanHalfRightAndTheRingNeverPassesFull) {
    const AppLocalizations &texts = AppLocalizations::of(QLocale(QStringLiteral("en")));
    struct Case {
        qint64 correct, total;
        double ring;
        const char *shown;
        bool wellDone;
    } cases[] = {
        {5, 10, 0.5, "5/10", false},  // exactly half is not enough
        {6, 11, 6.0 / 11.0, "6/11", true},
        {7, 10, 0.7, "7/10", true},
        {0, 0, 0.0, "0/0", false},  // no questions: an empty ring
        {12, 10, 1.0, "12/10", true},
        {0, 4, 0.0, "0/4", false},
    };
    // Each case gets a fresh screen, and SCOPED_TRACE tags any failure with that case's score
    // text.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown);
        auto screen = open(c.correct, c.total);
        EXPECT_NEAR(screen->ring()->fraction(), c.ring, 1e-9);
        EXPECT_EQ(screen->ring()->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(screen->verdictTitle()->text(),
                  c.wellDone ? texts.quizResultScreenWellDoneLabel() : texts.quizResultScreenKeepTryingLabel());
        EXPECT_EQ(screen->verdictSentence()->text(),
                  c.wellDone ? texts.lessonMostConceptsMastered() : texts.lessonSomeConceptsMastered());
    }
}

TEST_F(QuizResultScreenTest, ReviewAnswersTakesThePlaceOfTheResult) {
    auto screen = open(7, 10);
    QTest::mouseClick(screen->reviewAnswersButton(), Qt::LeftButton);
    // Replaced, not stacked: back from the review lands under the quiz.
    ASSERT_EQ(h.router->navigations().size(), 1u);
    // valueAs gives a null pointer when the pushed value is not a qint64, so the assert guards the
    // dereference below.
    const RecordingRouter::Navigation &to = h.router->navigations()[0];
    EXPECT_EQ(to.call, RecordingRouter::Call::PushReplacement);
    EXPECT_EQ(to.target, QStringLiteral("/review_answers"));
    ASSERT_NE(to.valueAs<qint64>(), nullptr);
    // The route value is the assignment id that open passed in.
    EXPECT_EQ(*to.valueAs<qint64>(), 8);
}

// The screen is built before setLocale, so the test expects its labels to follow a locale change
// made after construction.
TEST_F(QuizResultScreenTest, SpeaksArabic) {
    AppLocalizations::load(QStringLiteral("ar"));
    auto screen = std::make_unique<QuizResultScreen>(h.container, QuizResultArgs{SubmitAssignmentResponse{10, 6}, 8});
    screen->setLocale(QLocale(QStringLiteral("ar")));
    const AppLocalizations &arabic = AppLocalizations::of(QLocale(QStringLiteral("ar")));
    EXPECT_EQ(screen->verdictTitle()->text(), arabic.quizResultScreenWellDoneLabel());
    EXPECT_EQ(screen->reviewAnswersButton()->text(), arabic.quizResultScreenReviewAnswersButtonLabel());
    // English is restored for the tests that run after this one; the EXPECT checks above do not
    // stop the test, so this line still runs when they fail.
    AppLocalizations::load(QStringLiteral("en"));
}

} // namespace
