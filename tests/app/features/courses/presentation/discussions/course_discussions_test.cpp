/*
 * Checks the course discussion board and replies screens against a local fixture server that
 * answers requests and records them. One test parses CourseDiscussion JSON directly. The fixture
 * tests cover posting from either composer, which list reloads after a post, how typed text comes
 * back after a failure, reply avatars, relative age labels, the scrolling question header, and the
 * mirrored send arrow. Requests finish asynchronously, so each step waits with waitUntil on the
 * recorded requests or on notifier state read from the harness container. Assertions then read the
 * request bodies and queries back from the server.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include "core/api/pagination/widgets/paginated_list_widget.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_icon.h"
#include "core/widgets/app_text_form_field.h"
#include "core/widgets/face_pile.h"
#include "features/courses/models/course_discussion_replies_args.h"
#include "features/courses/presentation/discussions/course_discussion_replies_screen.h"
#include "features/courses/presentation/discussions/course_discussions_notifiers.h"
#include "features/courses/presentation/discussions/course_discussions_screen.h"
#include "features/courses/presentation/discussions/discussion_widgets.h"
#include "generated/l10n/app_localizations.h"
#include "state/clock_provider.h"
#include "support/api_test_support.h"
#include "support/course_test_support.h"
#include "support/fixture_server.h"
#include "support/wait_until.h"

using course_test::json;
using norvelanta::fixture::Reply;
using norvelanta::fixture::Request;
using norvelanta::fixture::Server;
using norvelanta::test::waitUntil;

namespace {

// Both paths hold question 12 of the course "intro-c". Replies are posted to the board path too,
// so POSTs are only ever counted there.
const char *const kBoardPath = "/api/v1/courses/discussions/intro-c";
const char *const kRepliesPath = "/api/v1/courses/discussions/replies/12";

json avatarUrl(int n) { return "https://cdn.example/avatars/" + std::to_string(n) + ".png"; }

// Five replies; the second author has no picture.
json fiveReplies() {
    // Reply ids run 101 to 105; n == 2 gets a null avatar.
    json replies = json::array();
    for (int n = 1; n <= 5; ++n)
        replies.push_back(course_test::discussionJson(100 + n, "Reply " + std::to_string(n), "Author " + std::to_string(n),
                                                      n == 2 ? json(nullptr) : avatarUrl(n)));
    return replies;
}

class CourseDiscussionsTest : public ::testing::Test {
protected:
    // Default replies: the board returns one question, id 12, with five embedded replies, and the
    // replies path returns only the first two. The open helpers wait for those counts of 1 and 2.
    CourseDiscussionsTest() {
        AppLocalizations::load(QStringLiteral("en"));
        json question = course_test::discussionJson(12, "Why a head pointer?", "Mariam", avatarUrl(9),
                                                    "2025-12-31T12:00:00Z", fiveReplies());
        server.reply("GET", kBoardPath, Reply::json(course_test::pageJson(json::array({question})).dump()));
        server.reply("GET", kRepliesPath,
                     Reply::json(course_test::pageJson(json::array({fiveReplies()[0], fiveReplies()[1]})).dump()));
    }

    // Uses EXPECT rather than ASSERT because gtest ASSERT macros only work in functions returning
    // void.
    std::unique_ptr<CourseDiscussionsScreen> openBoard() {
        auto screen = std::make_unique<CourseDiscussionsScreen>(h.container, CourseDiscussionsArgs{QStringLiteral("intro-c")});
        screen->resize(390, 780);
        screen->show();
        EXPECT_TRUE(waitUntil([&] { return screen->discussionList()->shownItems().size() == 1; }));
        return screen;
    }
    // The replies screen gets the question object directly, built without embedded replies, and
    // loads its replies from kRepliesPath.
    std::unique_ptr<CourseDiscussionRepliesScreen> openReplies() {
        const auto question = CourseDiscussion::fromJson(
            course_test::discussionJson(12, "Why a head pointer?", "Mariam", avatarUrl(9), "2025-12-31T12:00:00Z"));
        auto screen = std::make_unique<CourseDiscussionRepliesScreen>(
            h.container, CourseDiscussionRepliesArgs{12, QStringLiteral("intro-c"), question});
        screen->resize(390, 780);
        screen->show();
        EXPECT_TRUE(waitUntil([&] { return screen->replyList()->shownItems().size() == 2; }));
        return screen;
    }
    // Sets the text before clicking, so the composer reads it when send is pressed.
    static void type(DiscussionComposer &composer, const QString &text) {
        composer.field()->setText(text);
        QTest::mouseClick(composer.sendButton(), Qt::LeftButton);
    }
    // Keeps the server's recorded order, so back() is the latest matching request.
    std::vector<Request> sent(const char *method, const char *path) const {
        std::vector<Request> found;
        for (const Request &r : server.requests())
            if (r.method == method && r.path == path) found.push_back(r);
        return found;
    }
    // Requires both an idle notifier and a recorded POST, so the notifier's idle state before the
    // post even starts does not count as done.
    bool posted() {
        return !h.container.read(addCourseDiscussionNotifierProvider).isLoading() && !sent("POST", kBoardPath).empty();
    }

    // Shared with the harness through the clockProvider override, so age labels are computed from
    // fake time.
    std::shared_ptr<state::FakeClock> clock = std::make_shared<state::FakeClock>();
    Server server;
    // Declared after server and clock, because members are built in declaration order and the
    // harness takes both.
    api_test::Harness h{server, api_test::Harness::patient(), {state::clockProvider.overrideWithValue(clock)}};
};

TEST(CourseDiscussionRecordsTest, ReadsRepliesRecursivelyAndFailsOnABadOne) {
    // Each case below edits a copy of this record, so the cases stay independent.
    const json base = course_test::discussionJson(7, "Q", "Ada", nullptr, "2024-02-01T10:00:00Z", json::array());
    struct Case {
        const char *name;
        json replies;  // discarded: the key is left out
        bool drop;
        int count;
    } cases[] = {
        {"null", nullptr, false, 0},
        {"absent", nullptr, true, 0},
        {"empty", json::array(), false, 0},
        {"two", json::array({course_test::discussionJson(8, "R", "Bo", avatarUrl(1)),
                             course_test::discussionJson(9, "S", "Cy", nullptr)}),
         false, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        json record = base;
        if (c.drop)
            record.erase("replies");
        else
            record["replies"] = c.replies;
        const auto discussion = CourseDiscussion::fromJson(record);
        EXPECT_EQ(discussion->replies.size(), c.count);
    }

    json truncated = base;
    // A fractional id is read as 12, cut off rather than rounded up to 13.
    truncated["id"] = 12.9;
    EXPECT_EQ(CourseDiscussion::fromJson(truncated)->id, 12);

    // A reply without "is_question", or a user without "email", fails the
    // whole question.
    json badReply = base;
    json reply = course_test::discussionJson(8, "R", "Bo", nullptr);
    reply.erase("is_question");
    badReply["replies"] = json::array({reply});
    EXPECT_THROW(CourseDiscussion::fromJson(badReply), JsonReadError);
    json badUser = base;
    badUser["user"].erase("email");
    EXPECT_THROW(CourseDiscussion::fromJson(badUser), JsonReadError);
    json badDate = base;
    // A date that cannot be parsed throws too.
    badDate["created_at"] = "yesterday";
    EXPECT_THROW(CourseDiscussion::fromJson(badDate), JsonReadError);
}

TEST_F(CourseDiscussionsTest, PostsTrimmedTextAsAQuestionOrAsAReplyAndNothingWhenBlank) {
    server.reply("POST", kBoardPath, Reply::json(R"({"message":"Added."})"));
    auto board = openBoard();
    // A field of spaces only sends nothing; posts.size() of 2 below shows this.
    type(*board->composer(), QStringLiteral("   "));
    // The field clears before the post completes.
    type(*board->composer(), QStringLiteral("  Is week 2 recorded?  "));
    // Checked right after the click, before the POST completes.
    EXPECT_TRUE(board->composer()->field()->text().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return posted(); }));

    auto replies = openReplies();
    // A reply with a leading tab and a trailing space is trimmed the same way.
    type(*replies->composer(), QStringLiteral("\tSee lecture 3. "));
    // The reply is the second POST to the board path.
    ASSERT_TRUE(waitUntil([&] { return sent("POST", kBoardPath).size() == 2 &&
                                       !h.container.read(addCourseDiscussionNotifierProvider).isLoading(); }));
    // The replies' reload lands before the screens go.
    ASSERT_TRUE(waitUntil([&] { return sent("GET", kRepliesPath).size() == 2 &&
                                       !h.container.read(courseDiscussionRepliesNotifierProvider(12)).data.isLoading(); }));

    const std::vector<Request> posts = sent("POST", kBoardPath);
    ASSERT_EQ(posts.size(), 2u);  // the blank field sent nothing
    // A question body holds only the trimmed content; a reply adds discussion_id 12.
    EXPECT_EQ(json::parse(posts[0].body), json({{"content", "Is week 2 recorded?"}}));
    EXPECT_EQ(json::parse(posts[1].body), json({{"content", "See lecture 3."}, {"discussion_id", 12}}));
    // The notifier keeps the last server response; the streamed flags explain a failure when no
    // message is present.
    const AddCourseDiscussionNotifier::Value state = h.container.read(addCourseDiscussionNotifierProvider);
    const auto *message = state.valueOrNull();
    ASSERT_TRUE(message && *message) << state.isLoading() << state.hasError() << state.hasValue();
    EXPECT_EQ((*message)->message, QStringLiteral("Added."));
}

TEST_F(CourseDiscussionsTest, SuccessReloadsOnlyTheListThePostBelongsTo) {
    server.reply("POST", kBoardPath, Reply::json(R"({"message":"Added."})"));
    auto board = openBoard();
    auto replies = openReplies();
    // Each screen has loaded exactly once before anything is posted.
    ASSERT_EQ(sent("GET", kBoardPath).size(), 1u);
    ASSERT_EQ(sent("GET", kRepliesPath).size(), 1u);

    type(*replies->composer(), QStringLiteral("A reply"));
    // A reply post reloads the replies list once, from page 1.
    ASSERT_TRUE(waitUntil([&] { return sent("GET", kRepliesPath).size() == 2; }));
    ASSERT_TRUE(waitUntil([&] { return !h.container.read(courseDiscussionRepliesNotifierProvider(12)).data.isLoading(); }));
    EXPECT_EQ(sent("GET", kRepliesPath).back().queryValue("page"), "1");
    EXPECT_EQ(sent("GET", kBoardPath).size(), 1u);  // the board keeps its avatars

    // A question post reloads the board from page 1, and the replies count stays at 2.
    type(*board->composer(), QStringLiteral("A question"));
    ASSERT_TRUE(waitUntil([&] { return sent("GET", kBoardPath).size() == 2; }));
    EXPECT_EQ(sent("GET", kBoardPath).back().queryValue("page"), "1");
    EXPECT_EQ(sent("GET", kRepliesPath).size(), 2u);
    EXPECT_TRUE(waitUntil([&] {
        return !h.container.read(courseDiscussionsNotifierProvider(QStringLiteral("intro-c"))).data.isLoading();
    }));
}

TEST_F(CourseDiscussionsTest, AFailedPostPutsTheTextBackOnlyInTheEmptyFieldThatSentIt) {
    // Every POST in this test gets a 429 with a message, so each post fails.
    server.reply("POST", kBoardPath, Reply::message("Too many posts.", 429));
    auto board = openBoard();
    auto replies = openReplies();

    type(*replies->composer(), QStringLiteral("  My reply  "));
    // The field clears when sent, and the trimmed text returns once the notifier reports the
    // error.
    EXPECT_TRUE(replies->composer()->field()->text().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return h.container.read(addCourseDiscussionNotifierProvider).hasError(); }));
    EXPECT_EQ(replies->composer()->field()->text(), QStringLiteral("My reply"));
    // The board's composer did not send this post, so it stays empty.
    EXPECT_TRUE(board->composer()->field()->text().isEmpty());
    EXPECT_EQ(sent("GET", kRepliesPath).size(), 1u);  // no reload after a failure

    // Text typed while the post was out is not overwritten.
    type(*board->composer(), QStringLiteral("First"));
    // Typed after "First" was sent, so when the post fails the field is not empty and keeps
    // "Second".
    board->composer()->field()->setText(QStringLiteral("Second"));
    // The earlier error already set hasError, so the second POST count is what shows this failure
    // is the new one.
    ASSERT_TRUE(waitUntil([&] { return sent("POST", kBoardPath).size() == 2 &&
                                       h.container.read(addCourseDiscussionNotifierProvider).hasError(); }));
    EXPECT_EQ(board->composer()->field()->text(), QStringLiteral("Second"));
}

TEST_F(CourseDiscussionsTest, ShowsAvatarsOfTheFirstThreeRepliesWithAPictureAndOpensTheReplies) {
    const auto question = CourseDiscussion::fromJson(
        course_test::discussionJson(12, "Q", "Mariam", nullptr, "2025-12-31T12:00:00Z", fiveReplies()));
    // Only the first three replies are considered and the pictureless one is dropped: replies 1, 2
    // and 3 leave avatars 1 and 3, while 4 and 5 are never reached.
    EXPECT_EQ(replyAvatarImages(*question), (QStringList{QString::fromStdString(avatarUrl(1).get<std::string>()),
                                                         QString::fromStdString(avatarUrl(3).get<std::string>())}));

    auto board = openBoard();
    const auto piles = board->discussionList()->findChildren<FacePile *>(QStringLiteral("replyAvatars"));
    ASSERT_EQ(piles.size(), 1);
    // The board's one pile shows the same two faces.
    EXPECT_EQ(piles[0]->count(), 2);

    auto *viewReplies = board->discussionList()->findChild<AppTextButton *>(QStringLiteral("viewReplies"));
    ASSERT_NE(viewReplies, nullptr);
    // The click must push the replies route with the id, the slug and the whole question,
    // including its five replies.
    QTest::mouseClick(viewReplies, Qt::LeftButton);
    const auto pushes = h.router->pushes();
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(pushes[0].target, QStringLiteral("/course_discussion_replies"));
    const auto *args = pushes[0].valueAs<CourseDiscussionRepliesArgs>();
    ASSERT_NE(args, nullptr);
    EXPECT_EQ(args->discussionId, 12);
    EXPECT_EQ(args->slug, QStringLiteral("intro-c"));
    ASSERT_TRUE(args->discussion);
    EXPECT_EQ(args->discussion->replies.size(), 5);
}

TEST_F(CourseDiscussionsTest, QuestionsWithoutRepliesStillOfferThemAndShowTheirAge) {
    // 30 seconds and 400 days before the fake clock's 2026-01-01 12:00.
    const json questions = json::array(
        {course_test::discussionJson(1, "New", "Ada", nullptr, "2026-01-01T11:59:30Z", nullptr),
         course_test::discussionJson(2, "Old", "Bo", nullptr, "2024-11-27T12:00:00Z", json::array())});
    // Replaces the default board reply before the screen loads. One question has null replies and
    // the other an empty array.
    server.reply("GET", kBoardPath, Reply::json(course_test::pageJson(questions).dump()));
    auto screen = std::make_unique<CourseDiscussionsScreen>(h.container, CourseDiscussionsArgs{QStringLiteral("intro-c")});
    screen->resize(390, 780);
    screen->show();
    ASSERT_TRUE(waitUntil([&] { return screen->discussionList()->shownItems().size() == 2; }));
    // Neither question has replies, so no pile is shown, yet both still offer a view-replies
    // button.
    EXPECT_TRUE(screen->discussionList()->findChildren<FacePile *>(QStringLiteral("replyAvatars")).isEmpty());
    EXPECT_EQ(screen->discussionList()->findChildren<AppTextButton *>(QStringLiteral("viewReplies")).size(), 2);
    QStringList metas;
    for (QLabel *meta : screen->discussionList()->findChildren<QLabel *>(QStringLiteral("discussionMeta")))
        metas.append(meta->text());
    // Sorted so the check does not depend on the order of findChildren.
    metas.sort();
    const AppLocalizations &texts = AppLocalizations::of(QLocale(QStringLiteral("en")));
    // Each meta label is the author, " . ", then the localized relative age.
    EXPECT_EQ(metas, (QStringList{QStringLiteral("Ada . ") + texts.dateFormatterJustNow(),
                                  QStringLiteral("Bo . ") + texts.dateFormatterYearsAgo(1)}));
}

TEST_F(CourseDiscussionsTest, AMalformedReplyFailsTheWholePage) {
    json bad = fiveReplies();
    // The fourth reply's user loses its name, which fails the parse of the whole question.
    bad[3]["user"].erase("name");
    server.reply("GET", kBoardPath,
                 Reply::json(course_test::pageJson(json::array({course_test::discussionJson(
                                                                    12, "Q", "M", nullptr, "2025-12-31T12:00:00Z", bad)}))
                                 .dump()));
    auto screen = std::make_unique<CourseDiscussionsScreen>(h.container, CourseDiscussionsArgs{QStringLiteral("intro-c")});
    screen->show();
    // The list reports its error body and shows no items, not even the other replies.
    ASSERT_TRUE(waitUntil([&] { return screen->discussionList()->body() == PaginatedListWidgetBase::Body::error; }));
    EXPECT_TRUE(screen->discussionList()->shownItems().isEmpty());
}

TEST_F(CourseDiscussionsTest, TheQuestionAndTheRepliesTitleScrollWithTheReplies) {
    json many = json::array();
    for (int n = 0; n < 12; ++n)
        many.push_back(course_test::discussionJson(200 + n, "Reply " + std::to_string(n), "Author", nullptr));
    // Twelve replies, so the list can scroll in the short window.
    server.reply("GET", kRepliesPath, Reply::json(course_test::pageJson(many).dump()));
    const auto question = CourseDiscussion::fromJson(
        course_test::discussionJson(12, "Why a head pointer?", "Mariam", avatarUrl(9), "2025-12-31T12:00:00Z"));
    auto screen = std::make_unique<CourseDiscussionRepliesScreen>(
        h.container, CourseDiscussionRepliesArgs{12, QStringLiteral("intro-c"), question});
    // A short window.
    screen->resize(390, 420);
    screen->show();
    ASSERT_TRUE(waitUntil([&] { return screen->replyList()->shownItems().size() == 12; }));
    LazyItemView *view = screen->replyList()->itemView();
    // Forces layout so the geometry read below is current.
    view->layoutNow();
    auto *card = screen->findChild<QWidget *>(QStringLiteral("originalQuestion"));
    auto *title = screen->findChild<QLabel *>(QStringLiteral("repliesTitle"));
    ASSERT_NE(card, nullptr);
    ASSERT_NE(title, nullptr);
    // Card and title sit inside the viewport, so they scroll with the replies rather than staying
    // fixed above them.
    ASSERT_TRUE(view->viewport()->isAncestorOf(card) && view->viewport()->isAncestorOf(title));
    const int cardTop = card->mapTo(view->viewport(), QPoint(0, 0)).y();
    const int firstReplyTop = view->itemWidget(0)->geometry().top();
    EXPECT_GT(firstReplyTop, title->mapTo(view->viewport(), QPoint(0, 0)).y());

    // They go up with the replies, which then have the whole view.
    view->verticalScrollBar()->setValue(120);
    // After scrolling by 120, the card and the first reply have both moved up by exactly 120.
    view->layoutNow();
    EXPECT_EQ(card->mapTo(view->viewport(), QPoint(0, 0)).y(), cardTop - 120);
    EXPECT_EQ(view->itemWidget(0)->geometry().top(), firstReplyTop - 120);
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    view->layoutNow();
    // At the maximum scroll the title's bottom edge is above the viewport top.
    EXPECT_LT(title->mapTo(view->viewport(), QPoint(0, 0)).y() + title->height(), 0);

    // Without replies the question still shows, above the empty view.
    server.reply("GET", kRepliesPath, Reply::json(course_test::pageJson(json::array()).dump()));
    // Refreshes against an empty page to reach the empty body.
    screen->replyList()->refreshAction()->trigger();
    ASSERT_TRUE(waitUntil([&] { return screen->replyList()->body() == PaginatedListWidgetBase::Body::empty; }));
    EXPECT_TRUE(card->isVisible());
    // With no replies the card is out of the viewport but stays visible above the placeholder.
    EXPECT_FALSE(view->viewport()->isAncestorOf(card));
    EXPECT_LT(card->mapTo(screen.get(), QPoint(0, 0)).y(), screen->replyList()->placeholderView()->mapTo(screen.get(), QPoint(0, 0)).y());
}

// The send arrow of either field points the way the text reads: mirrored in
// Arabic.
TEST_F(CourseDiscussionsTest, TheSendArrowPointsTheWayTheTextReads) {
    auto board = openBoard();
    auto replies = openReplies();
    for (DiscussionComposer *composer : {board->composer(), replies->composer()}) {
        auto *arrow = composer->sendButton()->findChild<AppIcon *>();
        ASSERT_NE(arrow, nullptr);
        composer->setLayoutDirection(Qt::LeftToRight);
        // The icon is grabbed once in each direction and the two images are compared.
        const QImage english = arrow->grab().toImage();
        composer->setLayoutDirection(Qt::RightToLeft);
        const QImage arabic = arrow->grab().toImage();
        ASSERT_FALSE(english.isNull());
        EXPECT_NE(english, english.mirrored(true, false));  // the arrow has a direction
        // The right-to-left arrow must be the left-to-right image flipped horizontally.
        EXPECT_EQ(arabic, english.mirrored(true, false));
    }
}

} // namespace
