/*
 * Tests the quiz screen against a fixture server that serves three questions for assignment 8 and
 * records every request it receives. The fixture opens the screen and waits until the paginated
 * list has built every row and radio button. The tests then drive the screen with clicks, keys or
 * submitQuiz and read the outcome from the recorded submissions, the recording router and the
 * container's notifier state. A fake clock injected through clockProvider lets the timer tests
 * move time by hand. Other tests check the accessible names and groups, Tab and arrow movement,
 * text wrapping, the scroll position across resizes and the timer's margin.
 */
#include <tuple>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include <QAccessible>
#include <QSet>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTest>

#include "core/api/pagination/widgets/paginated_list_widget.h"
#include "core/widgets/app_buttons.h"
#include "features/courses/models/quiz_result_args.h"
#include "features/courses/presentation/details/course_details_notifier.h"
#include "features/courses/presentation/quiz/quiz_notifiers.h"
#include "features/courses/presentation/quiz/quiz_option_button.h"
#include "features/courses/presentation/quiz/quiz_screen.h"
#include "generated/l10n/app_localizations.h"
#include "state/clock_provider.h"
#include "support/api_test_support.h"
#include "support/course_test_support.h"
#include "support/fixture_server.h"
#include "support/focus_walk.h"
#include "support/text_recorder.h"
#include "support/wait_until.h"

using namespace std::chrono_literals;
using course_test::json;
using norvelanta::fixture::Reply;
using norvelanta::fixture::Request;
using norvelanta::fixture::Server;
using norvelanta::test::RecordingRouter;
using norvelanta::test::waitUntil;

namespace {

// Both paths are the ones the screen uses for assignment 8, the id every test passes to
// QuizScreen.
const char *const kQuizQuestionsPath = "/api/v1/courses/assignment/questions/8";
const char *const kQuizSubmitPath = "/api/v1/courses/assignment/submit";

// option_4 is always null and option_1 is the answer. option3 defaults to "C" but may be passed as
// null or blank, so a question yields three radios unless option3 is null.
json quizQuestionJson(int id, const std::string &text, json option3 = "C") {
    return {{"id", id},           {"question", text},      {"option_1", "A"}, {"option_2", "B"},
            {"option_3", option3}, {"option_4", nullptr}, {"answer", "option_1"}};
}

// The incorrect count is derived: gradedBody(10, 7) sends 3 incorrect answers.
std::string gradedBody(int total, int correct) {
    return json{{"data", {{"total_questions", total}, {"correct_answers", correct}, {"incorrect_answers", total - correct}}}}
        .dump();
}

// The submitted form as "name=value" lines, in the order sent.
QStringList submittedForm(const Request &request) {
    QStringList fields;
    for (const auto &part : request.parts)
        fields.append(QString::fromStdString(part.name + "=" + part.content));
    return fields;
}

class QuizSubmissionTest : public ::testing::Test {
protected:
    // Question 12 has a null option_3, so the page gives 3 + 2 + 3 = 8 radios, which is the count
    // open waits for.
    QuizSubmissionTest() {
        AppLocalizations::load(QStringLiteral("en"));
        server.reply("GET", kQuizQuestionsPath,
                     Reply::json(course_test::pageJson(json::array({quizQuestionJson(11, "One"), quizQuestionJson(12, "Two", nullptr),
                                                                    quizQuestionJson(13, "Three")}))
                                     .dump()));
    }

    // A nullopt start and a number of minutes are passed to the screen. EXPECT_TRUE is used
    // because gtest allows ASSERT_* only in functions that return void.
    std::unique_ptr<QuizScreen> open(std::optional<QDateTime> start = std::nullopt, qint64 minutes = 30) {
        auto screen = std::make_unique<QuizScreen>(h.container, 8, minutes, start);
        screen->resize(390, 780);
        screen->show();
        EXPECT_TRUE(waitUntil([&] { return screen->questionList()->shownItems().size() == 3 && radios(*screen).size() == 8; }));
        return screen;
    }
    static QList<QuizOptionButton *> radios(const QuizScreen &screen) {
        return screen.questionList()->findChildren<QuizOptionButton *>(QStringLiteral("quizOption"));
    }
    // Options are matched by their questionId and optionKey properties. The result is nullptr when
    // no button has them, for example for a null option.
    static QuizOptionButton *radio(const QuizScreen &screen, qint64 questionId, const QString &key) {
        for (QuizOptionButton *r : radios(screen))
            if (r->property("questionId").toLongLong() == questionId && r->property("optionKey").toString() == key)
                return r;
        return nullptr;
    }
    // The ASSERT here only returns from this helper, not from the test. The click lands at the
    // button's centre so it hits the button itself.
    void click(const QuizScreen &screen, qint64 questionId, const char *key) {
        QuizOptionButton *r = radio(screen, questionId, QString::fromLatin1(key));
        ASSERT_NE(r, nullptr) << questionId << key;
        QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(r->width() / 2, r->height() / 2));
    }
    // The requests are kept in the order the server received them, filtered to the submit path.
    std::vector<Request> submissions() const {
        std::vector<Request> sent;
        for (const Request &r : server.requests())
            if (r.path == kQuizSubmitPath) sent.push_back(r);
        return sent;
    }

    // The clock is shared with the container through the provider override, so the screen's timer
    // reads the time this test sets.
    std::shared_ptr<state::FakeClock> clock = std::make_shared<state::FakeClock>();
    Server server;
    api_test::Harness h{server, api_test::Harness::patient(), {state::clockProvider.overrideWithValue(clock)}};
};

TEST_F(QuizSubmissionTest, SendsTheAnswersInTheOrderFirstGivenAndKeepsThemOverARefresh) {
    server.reply("POST", kQuizSubmitPath, Reply::json(gradedBody(10, 7)));
    auto screen = open();
    // Null options are not offered.
    EXPECT_EQ(radio(*screen, 12, QStringLiteral("option_3")), nullptr);

    // Question 13 is answered first and later changed, yet it keeps the first place in the form
    // (answers[0]). Changing an answer therefore does not move it to the end.
    click(*screen, 13, "option_2");
    click(*screen, 11, "option_1");
    click(*screen, 13, "option_3");
    EXPECT_TRUE(radio(*screen, 13, QStringLiteral("option_3"))->isChecked());
    EXPECT_FALSE(radio(*screen, 13, QStringLiteral("option_2"))->isChecked());
    // Clicking the chosen option again does not clear it.
    click(*screen, 11, "option_1");
    EXPECT_TRUE(radio(*screen, 11, QStringLiteral("option_1"))->isChecked());

    // A reload of the questions builds new rows that still show the choices.
    const QuizOptionButton *before = radio(*screen, 13, QStringLiteral("option_3"));
    screen->questionList()->refreshAction()->trigger();
    ASSERT_TRUE(waitUntil([&] { return !screen->questionList()->refreshing() && radios(*screen).size() == 8 &&
                                       radio(*screen, 13, QStringLiteral("option_3")) != before; }));
    EXPECT_TRUE(radio(*screen, 13, QStringLiteral("option_3"))->isChecked());
    EXPECT_TRUE(radio(*screen, 11, QStringLiteral("option_1"))->isChecked());

    QTest::mouseClick(screen->submitButton(), Qt::LeftButton);
    // The navigation marks the end of the submission, so the recorded request can be read once it
    // appears.
    ASSERT_TRUE(waitUntil([&] { return !h.router->calls(RecordingRouter::Call::PushReplacement).empty(); }));
    ASSERT_EQ(submissions().size(), 1u);
    EXPECT_EQ(submittedForm(submissions()[0]),
              (QStringList{"assignment=8", "answers[0][question_id]=13", "answers[0][answer]=option_3",
                           "answers[1][question_id]=11", "answers[1][answer]=option_1"}));
}

TEST_F(QuizSubmissionTest, NoAnswerSendsTheAssignmentAlone) {
    server.reply("POST", kQuizSubmitPath, Reply::json(gradedBody(3, 0)));
    auto screen = open();
    screen->submitQuiz();
    ASSERT_TRUE(waitUntil([&] { return !h.router->calls(RecordingRouter::Call::PushReplacement).empty(); }));
    ASSERT_EQ(submissions().size(), 1u);
    // With nothing chosen, no answers[...] fields are sent at all.
    EXPECT_EQ(submittedForm(submissions()[0]), QStringList{"assignment=8"});
}

TEST_F(QuizSubmissionTest, SuccessReloadsEveryCourseAndReplacesTheQuizByItsResult) {
    std::atomic<int> shown{0};
    server.on("GET", "/api/v1/courses/show/intro-c", [&](const Request &) {
        ++shown;
        return Reply::json(json{{"data", course_test::courseJson("intro-c")}}.dump());
    });
    server.reply("POST", kQuizSubmitPath, Reply::json(gradedBody(10, 7)));
    // A course screen under the quiz watches its details.
    state::Subscription details = h.container.listen(courseDetailsNotifierProvider(QStringLiteral("intro-c")),
                                                     [](const CourseDetailsState *, const CourseDetailsState &) {});
    ASSERT_TRUE(waitUntil([&] { return shown == 1; }));

    auto screen = open();
    screen->submitQuiz();
    ASSERT_TRUE(waitUntil([&] { return !h.router->calls(RecordingRouter::Call::PushReplacement).empty(); }));
    const auto replaced = h.router->calls(RecordingRouter::Call::PushReplacement);
    ASSERT_EQ(replaced.size(), 1u);
    EXPECT_EQ(replaced[0].target, "/quiz_result");
    const auto *args = replaced[0].valueAs<QuizResultArgs>();
    ASSERT_NE(args, nullptr);
    EXPECT_EQ(args->assignmentId, 8);
    EXPECT_EQ(args->response, (SubmitAssignmentResponse{10, 7}));
    // A second fetch of the course shows that the successful submit reloaded the watched details.
    EXPECT_TRUE(waitUntil([&] { return shown == 2; }));
}

TEST_F(QuizSubmissionTest, ATimedSubmissionDueWhileOneLoadsGoesOutOnlyIfThatFails) {
    // The first answer lacks a count, so that submission fails; the next one
    // is gradedBody.
    std::atomic<int> answered{0};
    // The first reply is held by the server and lacks incorrect_answers, which makes that
    // submission fail once it is released. Later replies are full graded bodies.
    server.on("POST", kQuizSubmitPath, [&](const Request &) {
        if (answered++ == 0) {
            Reply r = Reply::stalled(json{{"data", {{"total_questions", 3}, {"correct_answers", 1}}}}.dump());
            return r;
        }
        return Reply::json(gradedBody(3, 1));
    });
    // Six seconds left.
    auto screen = open(clock->now().addSecs(6 - 60), 1);
    click(*screen, 11, "option_2");
    screen->submitQuiz();
    ASSERT_TRUE(waitUntil([&] { return server.stalledCount() == 1; }));

    // One second later the label shows 00:05 and the due signal has fired. With the first
    // submission still pending, no second request may go out within the 50 ms wait.
    clock->advance(1s);
    EXPECT_EQ(screen->timeLabel()->text(), "00:05");
    EXPECT_TRUE(screen->timer().dueFired());
    QTest::qWait(50);
    EXPECT_EQ(submissions().size(), 1u);

    // Releasing the stalled reply makes the first submission fail. Only then does the due
    // submission go out, carrying the same answer.
    server.releaseStalled();
    ASSERT_TRUE(waitUntil([&] { return submissions().size() == 2; }));
    EXPECT_EQ(submittedForm(submissions()[1]),
              (QStringList{"assignment=8", "answers[0][question_id]=11", "answers[0][answer]=option_2"}));
    ASSERT_TRUE(waitUntil([&] { return !h.router->calls(RecordingRouter::Call::PushReplacement).empty(); }));

    // Nothing more is sent as the time runs out.
    clock->advance(10s);
    QTest::qWait(50);
    EXPECT_EQ(submissions().size(), 2u);
}

TEST_F(QuizSubmissionTest, AFailedSubmissionKeepsTheScreen) {
    // A 422 reply must leave the notifier for assignment 8 in error, with no navigation and the
    // submit button enabled again.
    server.reply("POST", kQuizSubmitPath, Reply::message("Closed.", 422));
    auto screen = open();
    screen->submitQuiz();
    ASSERT_TRUE(waitUntil([&] {
        return h.container.read(submitAssignmentNotifierProvider(8)).hasError();
    }));
    EXPECT_TRUE(h.router->calls(RecordingRouter::Call::PushReplacement).empty());
    EXPECT_TRUE(screen->submitButton()->isEnabled());
}

// The 40 repetitions make a line far wider than the 390-pixel screen, so the option has to wrap.
TEST_F(QuizSubmissionTest, OptionsReadAsGivenAndWrapInsideTheirCard) {
    std::string words;
    for (int i = 0; i < 40; ++i)
        words += "a long option ";
    server.reply("GET", kQuizQuestionsPath,
                 Reply::json(course_test::pageJson(json::array({
                                                       {{"id", 11}, {"question", "Which?"}, {"option_1", "R&D"},
                                                        {"option_2", words}, {"option_3", "&&x"}, {"option_4", nullptr},
                                                        {"answer", "option_1"}},
                                                   }))
                                 .dump()));
    auto screen = std::make_unique<QuizScreen>(h.container, 8, 30, std::nullopt);
    screen->resize(390, 780);
    screen->show();
    ASSERT_TRUE(waitUntil([&] { return radios(*screen).size() == 3; }));
    QuizOptionButton *rd = radio(*screen, 11, QStringLiteral("option_1"));
    // The ampersands must be shown as written, in plain text, and "&&x" must not be collapsed as a
    // mnemonic escape.
    EXPECT_EQ(rd->label()->text(), QStringLiteral("R&D"));
    EXPECT_EQ(rd->label()->textFormat(), Qt::PlainText);
    EXPECT_EQ(radio(*screen, 11, QStringLiteral("option_3"))->label()->text(), QStringLiteral("&&x"));
    // No mnemonic: Alt+D chooses nothing.
    QTest::keyClick(screen.get(), Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(screen->answers().answerFor(11), std::nullopt);

    // The long one wraps to several lines, all inside the card.
    QuizOptionButton *wrapped = radio(*screen, 11, QStringLiteral("option_2"));
    QWidget *card = wrapped->parentWidget();
    ASSERT_TRUE(waitUntil([&] { return wrapped->isVisible() && wrapped->width() > 0; }));
    // The wrapped button must end inside its card. Its label must be at least as tall as its
    // height for width, more than three lines high, and fully covered by the button.
    EXPECT_LE(wrapped->geometry().right(), card->rect().right());
    EXPECT_GE(wrapped->label()->height(), wrapped->label()->heightForWidth(wrapped->label()->width()));
    EXPECT_GT(wrapped->label()->height(), 3 * wrapped->label()->fontMetrics().height());
    EXPECT_GE(wrapped->height(), wrapped->label()->height());

    // Keys choose as clicks do.
    wrapped->setFocus();
    // Space on the focused option must choose it, just as a click does, and leave option_1
    // unchecked.
    QTest::keyClick(wrapped, Qt::Key_Space);
    EXPECT_EQ(screen->answers().answerFor(11), QStringLiteral("option_2"));
    EXPECT_TRUE(wrapped->isChecked());
    EXPECT_FALSE(rd->isChecked());
}

// An option without words is named by its place, in the interface's
// language, as the others are named with their question's number.
TEST_F(QuizSubmissionTest, AnOptionWithoutWordsIsNamedByItsPlace) {
    // An option_3 made only of spaces counts as having no words.
    server.reply("GET", kQuizQuestionsPath,
                 Reply::json(course_test::pageJson(json::array({quizQuestionJson(11, "One", "  ")})).dump()));
    for (const auto &[language, blank, worded] :
         {std::tuple{"en", "Option 3, question 1", "A, question 1"},
          std::tuple{"ar", "الخيار 3، السؤال 1", "A، السؤال 1"}}) {
        SCOPED_TRACE(language);
        // Each language gets its own screen, with the locale set before show so the first names
        // are built in that language.
        auto screen = std::make_unique<QuizScreen>(h.container, 8, 30, std::nullopt);
        screen->setLocale(QLocale(QString::fromLatin1(language)));
        screen->resize(390, 780);
        screen->show();
        ASSERT_TRUE(waitUntil([&] { return radios(*screen).size() == 3; }));
        const auto name = [&](const char *key) {
            return QAccessible::queryAccessibleInterface(radio(*screen, 11, QString::fromLatin1(key)))
                ->text(QAccessible::Name);
        };
        EXPECT_EQ(name("option_3"), QString::fromUtf8(blank));
        EXPECT_EQ(name("option_1"), QString::fromUtf8(worded));
    }
}

// Each question's options read and move as one group of radio buttons.
TEST_F(QuizSubmissionTest, EachQuestionsOptionsAreOneRadioGroup) {
    auto screen = open();
    // The window has to be active before focus and key events reach the option buttons.
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    const QList<QuizOptionButton *> all = radios(*screen);
    // Read as radio buttons, named by their text and their question's
    // number (so that no two read alike), inside a group named by the
    // question.
    QSet<QString> names;
    for (QuizOptionButton *option : all) {
        QAccessibleInterface *read = QAccessible::queryAccessibleInterface(option);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->role(), QAccessible::RadioButton);
        // Questions 11, 12 and 13 are numbered 1 to 3 in the accessible names, hence the id minus
        // 10.
        const qint64 number = option->property("questionId").toLongLong() - 10;
        EXPECT_EQ(read->text(QAccessible::Name), QStringLiteral("%1, question %2").arg(option->optionText()).arg(number));
        names.insert(read->text(QAccessible::Name));
        EXPECT_TRUE(read->state().checkable);
        // The walk goes up the accessible parents to the nearest Grouping; its name is the
        // question's number and text, such as "1- One".
        QAccessibleInterface *group = read->parent();
        while (group != nullptr && group->role() != QAccessible::Grouping)
            group = group->parent();
        ASSERT_NE(group, nullptr);
        const qint64 id = option->property("questionId").toLongLong();
        const QString question = id == 11 ? QStringLiteral("1- One") : id == 12 ? QStringLiteral("2- Two")
                                                                                : QStringLiteral("3- Three");
        EXPECT_EQ(group->text(QAccessible::Name), question);
    }
    // A set as large as the list shows that no two options share a name.
    EXPECT_EQ(names.size(), all.size());

    // One Tab stop per question: its first option while none is chosen.
    const auto stopsMet = [&] {
        screen->submitButton()->setFocus(Qt::TabFocusReason);
        QList<QuizOptionButton *> met;
        for (QWidget *w : norvelanta::test::tabWalk(true))
            if (auto *option = qobject_cast<QuizOptionButton *>(w)) met.append(option);
        return met;
    };
    const QList<QuizOptionButton *> firsts{radio(*screen, 11, QStringLiteral("option_1")),
                                           radio(*screen, 12, QStringLiteral("option_1")),
                                           radio(*screen, 13, QStringLiteral("option_1"))};
    // With nothing chosen, each question's first option is its only stop.
    EXPECT_EQ(stopsMet(), firsts);

    // The arrows move within the question and choose, round at the ends;
    // Left and Right follow the reading direction.
    const struct {
        Qt::LayoutDirection direction;
        Qt::Key key;
        const char *from;
        const char *to;
    } moves[] = {
        {Qt::LeftToRight, Qt::Key_Down, "option_1", "option_2"},
        {Qt::LeftToRight, Qt::Key_Right, "option_2", "option_3"},
        {Qt::LeftToRight, Qt::Key_Down, "option_3", "option_1"},
        {Qt::LeftToRight, Qt::Key_Up, "option_1", "option_3"},
        {Qt::LeftToRight, Qt::Key_Left, "option_3", "option_2"},
        {Qt::RightToLeft, Qt::Key_Left, "option_2", "option_3"},
        {Qt::RightToLeft, Qt::Key_Right, "option_3", "option_2"},
    };
    for (const auto &move : moves) {
        SCOPED_TRACE(std::string(move.from) + " to " + move.to);
        screen->setLayoutDirection(move.direction);
        QuizOptionButton *from = radio(*screen, 13, QString::fromLatin1(move.from));
        // TabFocusReason gives the option keyboard focus, as reaching it by Tab would.
        from->setFocus(Qt::TabFocusReason);
        QTest::keyClick(from, move.key);
        QuizOptionButton *to = radio(*screen, 13, QString::fromLatin1(move.to));
        EXPECT_EQ(QApplication::focusWidget(), to);
        EXPECT_TRUE(to->isChecked());
        EXPECT_EQ(screen->answers().answerFor(13), QString::fromLatin1(move.to));
        EXPECT_TRUE(QAccessible::queryAccessibleInterface(to)->state().checked);
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(from)->state().checked);
    }
    // The other questions are left alone.
    EXPECT_EQ(screen->answers().answerFor(11), std::nullopt);
    // Left-to-right is restored so the final Tab walk runs in the default direction.
    screen->setLayoutDirection(Qt::LeftToRight);

    // The chosen option is its question's stop.
    EXPECT_EQ(stopsMet(), (QList<QuizOptionButton *>{firsts[0], firsts[1], radio(*screen, 13, QStringLiteral("option_2"))}));
}

TEST_F(QuizSubmissionTest, ResizingTheWindowKeepsTheListsPlace) {
    // Rows of very different heights, so a resize changes them unevenly.
    json questions = json::array();
    // Every third question is about thirty phrases long, so those rows change height far more than
    // the others when the width changes.
    for (int i = 0; i < 40; ++i) {
        std::string text = "Question " + std::to_string(i);
        if (i % 3 == 0)
            for (int w = 0; w < 30; ++w)
                text += " with many words";
        questions.push_back(quizQuestionJson(100 + i, text));
    }
    server.reply("GET", kQuizQuestionsPath, Reply::json(course_test::pageJson(questions).dump()));
    auto screen = std::make_unique<QuizScreen>(h.container, 8, 30, std::nullopt);
    screen->resize(700, 600);
    screen->show();
    ASSERT_TRUE(waitUntil([&] { return screen->questionList()->shownItems().size() == 40; }));
    LazyItemView *view = screen->questionList()->itemView();
    // layoutNow places the rows at once, so the geometry read below is current.
    view->layoutNow();
    // The top row and how far the view is into it.
    const auto topRow = [&]() -> std::pair<int, int> {
        std::pair<int, int> top{-1, 0};
        for (int i = 0; i < view->count(); ++i)
            if (QWidget *row = view->itemWidget(i); row && row->geometry().top() <= 0)
                top = {i, -row->geometry().top()};
        return top;
    };
    // Somewhere in the middle, a little into a row.
    for (int tries = 0; tries < 40 && topRow().first < 20; ++tries) {
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() + view->viewport()->height() / 2);
        view->layoutNow();
    }
    // Seven more pixels leave the view partway into a row, so the offset kept across resizes is
    // not zero.
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() + 7);
    view->layoutNow();
    // Events are processed and the layout is run again to settle any layout that was deferred.
    QCoreApplication::processEvents();
    view->layoutNow();
    const auto before = topRow();
    ASSERT_GE(before.first, 20);

    // Narrower, wider, then in between: each width must keep the same top row and its offset
    // within one pixel.
    for (const int width : {420, 900, 560}) {
        SCOPED_TRACE(width);
        screen->resize(width, 600);
        QCoreApplication::processEvents();
        view->layoutNow();
        const auto after = topRow();
        EXPECT_EQ(after.first, before.first);
        EXPECT_NEAR(after.second, before.second, 1);
    }
}

// The timer keeps the screen's side margin from the window's edge at the
// end of the bar: the right in English, the left in Arabic.
TEST_F(QuizSubmissionTest, TheTimerKeepsTheScreensMarginAtTheBarsEnd) {
    auto screen = open();
    auto *time = screen->findChild<QLabel *>(QStringLiteral("quizTime"));
    ASSERT_NE(time, nullptr);
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft, Qt::LeftToRight}) {
        SCOPED_TRACE(direction == Qt::RightToLeft ? "rtl" : "ltr");
        screen->setLayoutDirection(direction);
        QCoreApplication::processEvents();
        // Rendering into the recorder finds the horizontal extent of the drawn text, which can
        // differ from the label's own geometry.
        TextRecorder recorder(time->size());
        time->render(&recorder);
        ASSERT_TRUE(recorder.extent());
        const qreal x = time->mapTo(screen.get(), QPoint()).x();
        if (direction == Qt::RightToLeft) {
            // In right-to-left, the text's left edge must sit 16 pixels, within 1.5, from the
            // screen's left.
            EXPECT_NEAR(x + recorder.extent()->first, 16, 1.5);
        } else {
            // In left-to-right, the gap is measured from the text's right edge to the screen's
            // right edge.
            EXPECT_NEAR(screen->width() - (x + recorder.extent()->second), 16, 1.5);
        }
    }
}

} // namespace
