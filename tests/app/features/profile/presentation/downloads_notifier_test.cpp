/*
 * Exercises DownloadsNotifier, which keeps a signed-in user's list of downloaded courses and their
 * lessons in the preferences store, under a key per user id. The tests work through
 * DownloadsHarness: storeFor writes a stored list, enrolledPages serves the my-courses pages, and
 * signInAs starts a session, after which list() and storedFor() show the list in memory and on
 * disk. Once the list is built it is checked against the files on disk and against the enrolled
 * courses, walked page by page. Adds, removals and finished downloads then rewrite the stored
 * list. Removals keep files outside the downloads folder and files that another account's list
 * still names.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "core/api/error_handler.h"
#include "features/courses/presentation/viewing/lesson_downloader.h"
#include "features/profile/presentation/download_progress_notifier.h"
#include "support/wait_until.h"

#include "downloads_test_support.h"

using downloads_list_test::DownloadsHarness;
using downloads_list_test::lesson;
using norvelanta::fixture::Reply;
using norvelanta::test::runTask;
using norvelanta::test::waitUntil;

namespace {

using namespace std::chrono_literals;

// Every stored text here ends as an empty list rather than a failure. The texts are: no value, an
// empty string, an empty array, text that is not JSON, and an entry whose lesson has a string
// lecture id and none of the other lesson fields.
TEST(DownloadsNotifierTest, AStoredListThatDoesNotReadIsEmpty)
{
    const std::optional<QString> stored[] = {
        std::nullopt,
        QStringLiteral(""),
        QStringLiteral("[]"),
        QStringLiteral("not json"),
        QStringLiteral(R"([{"courseSlug":"c","courseName":"C","coverImage":"x","lessons":[{"lectureId":"3"}]}])"),
    };
    for (const auto &text : stored) {
        DownloadsHarness t;
        // The std::nullopt row leaves the key unset.
        if (text) {
            ASSERT_TRUE(runTask(t.prefs()->setString(DownloadsNotifier::storageKey(1), *text)));
        }
        t.session().signInAs(1);
        EXPECT_TRUE(t.list().isEmpty()) << text.value_or(QStringLiteral("(absent)")).toStdString();
    }
}

TEST(DownloadsNotifierTest, AddsCoursesAtTheEndAndLessonsInOrderAndStoresThem)
{
    DownloadsHarness t;
    t.session().signInAs(42);
    t.follow();
    DownloadsNotifier &downloads = t.notifier();
    // Courses are matched by slug. Physics, a new slug, goes after Calculus, and lesson 3 joins
    // calc under calc's first name and cover, in the order it was added.
    runTask(downloads.addDownloadedLesson(QStringLiteral("Calculus"), QStringLiteral("calc"), QStringLiteral("cover-1"),
                                          lesson(1, QStringLiteral("/p/1"))));
    runTask(downloads.addDownloadedLesson(QStringLiteral("Physics"), QStringLiteral("phys"), QStringLiteral("cover-2"),
                                          lesson(2, QStringLiteral("/p/2"))));
    // A new name or cover of a known course is not taken.
    runTask(downloads.addDownloadedLesson(QStringLiteral("Renamed"), QStringLiteral("calc"), QStringLiteral("other"),
                                          lesson(3, QStringLiteral("/p/3"))));

    const QList<DownloadedCourse> list = t.list();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].courseSlug, QStringLiteral("calc"));
    EXPECT_EQ(list[0].courseName, QStringLiteral("Calculus"));
    EXPECT_EQ(list[0].coverImage, QStringLiteral("cover-1"));
    ASSERT_EQ(list[0].lessons.size(), 2);
    EXPECT_EQ(list[0].lessons[1].lectureId, 3);
    EXPECT_EQ(list[1].courseSlug, QStringLiteral("phys"));
    // The stored list equals the one in memory, under the key downloaded_courses_ followed by the
    // user id, here 42.
    EXPECT_EQ(t.storedFor(42), list);
    EXPECT_TRUE(t.prefs()->containsKey(QStringLiteral("downloaded_courses_42")));
    EXPECT_TRUE(downloads.isLectureDownloaded(2));
    EXPECT_FALSE(downloads.isLectureDownloaded(4));

    // The same lecture again: nothing changes, nothing is written.
    ASSERT_TRUE(runTask(t.prefs()->setString(DownloadsNotifier::storageKey(42), QStringLiteral("[]"))));
    runTask(downloads.addDownloadedLesson(QStringLiteral("Calculus"), QStringLiteral("calc"), QStringLiteral("cover-1"),
                                          lesson(1, QStringLiteral("/p/other"))));
    EXPECT_EQ(t.list(), list);
    EXPECT_EQ(*t.prefs()->getString(DownloadsNotifier::storageKey(42)), QStringLiteral("[]"));
}

TEST(DownloadsNotifierTest, AFailedSaveFailsTheCallWithMinusSeven)
{
    // The store is opened at a path below a plain file, so its folder can't be created and the
    // save fails. The add then fails with code -7 rather than succeeding in memory alone.
    QTemporaryDir dir;
    // The store's folder is a file: nothing can be written.
    QFile blocker(dir.filePath(QStringLiteral("blocked")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    std::shared_ptr<PreferencesStore> broken = PreferencesStore::open(dir.filePath(QStringLiteral("blocked/prefs.json")));
    DownloadsHarness t({preferencesStoreProvider.overrideWithValue(broken)});
    t.session().signInAs(1);
    const Failure failure = api_test::failureOf(t.notifier().addDownloadedLesson(
        QStringLiteral("C"), QStringLiteral("c"), QStringLiteral("x"), lesson(1, QStringLiteral("/p/1"))));
    EXPECT_EQ(failure.code, -7);
}

TEST(DownloadsNotifierTest, RemovingLessonsAndCourses)
{
    DownloadsHarness t;
    const QString first = t.fileIn(QStringLiteral("calc"), QStringLiteral("1_a"));
    const QString second = t.fileIn(QStringLiteral("calc"), QStringLiteral("2_b"));
    t.storeFor(1, {t.course(QStringLiteral("calc"), {lesson(1, first), lesson(2, second)}),
                   // Listed under another home: it stays listed, found nowhere.
                   t.course(QStringLiteral("gone"), {lesson(3, QStringLiteral("/home/earlier/downloads/gone/3_c"))})});
    // Both slugs are enrolled, so the walk on sign-in removes neither course and only the calls
    // below change the list.
    t.enrolledPages({{"calc", "gone"}});
    t.session().signInAs(1);
    t.follow();
    DownloadsNotifier &downloads = t.notifier();

    // Removing a lesson deletes its file. The course stays while it has a lesson left.
    runTask(downloads.removeDownloadedLesson(QStringLiteral("calc"), 1));
    EXPECT_FALSE(QFileInfo::exists(first));
    ASSERT_EQ(t.list().size(), 2);
    EXPECT_EQ(t.list()[0].lessons.size(), 1);

    // The last lesson takes the course with it; its folder stays.
    runTask(downloads.removeDownloadedLesson(QStringLiteral("calc"), 2));
    EXPECT_FALSE(QFileInfo::exists(second));
    EXPECT_TRUE(QFileInfo(t.downloads + QStringLiteral("/calc")).isDir());
    ASSERT_EQ(t.list().size(), 1);

    // A course without a folder still leaves the list.
    runTask(downloads.removeDownloadedCourse(QStringLiteral("gone")));
    EXPECT_TRUE(t.list().isEmpty());
    // The stored list follows each removal and is empty once the last course goes.
    EXPECT_TRUE(t.storedFor(1).isEmpty());
}

TEST(DownloadsNotifierTest, AnEntryWhoseFilesCannotBeDeletedIsStillRemoved)
{
    DownloadsHarness t;
    QTemporaryDir elsewhere;
    // A real file outside the downloads folder, which no removal may delete.
    const QString outsideFile = elsewhere.filePath(QStringLiteral("kept"));
    {
        QFile file(outsideFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not ours");
    }
    const QString inside = t.fileIn(QStringLiteral("calc"), QStringLiteral("3_c"));
    t.storeFor(1, {t.course(QStringLiteral("calc"),
                            {// The data folder moved: nothing is where the entry says.
                             lesson(1, elsewhere.filePath(QStringLiteral("old-data/downloads/calc/1_a"))),
                             // Outside the downloads folder, and something is there.
                             lesson(2, outsideFile), lesson(3, inside)}),
                   t.course(QStringLiteral(".."), {lesson(4, QStringLiteral("/p/4"))}),
                   t.course(QStringLiteral("a/b"), {lesson(5, QStringLiteral("/p/5"))})});
    // All three slugs are enrolled, so only the removals below change the list.
    t.enrolledPages({{"calc", "..", "a/b"}});
    t.session().signInAs(1);
    t.follow();
    DownloadsNotifier &downloads = t.notifier();

    // Each entry leaves the list, whether its file is missing or lies outside the downloads
    // folder.
    for (const qint64 lecture : {1, 2}) {
        runTask(downloads.removeDownloadedLesson(QStringLiteral("calc"), lecture));
        EXPECT_FALSE(downloads.isLectureDownloaded(lecture)) << lecture;
    }
    // Neither the outside file nor lesson 3's file in calc was deleted.
    EXPECT_TRUE(QFileInfo::exists(outsideFile));
    EXPECT_TRUE(QFileInfo::exists(inside));
    // Slugs ".." and "a/b" are no plain folder name under downloads. Each removal still drops its
    // entry, from three courses to two and then to one, and the file in calc is untouched.
    runTask(downloads.removeDownloadedCourse(QStringLiteral("..")));
    EXPECT_EQ(t.list().size(), 2);
    runTask(downloads.removeDownloadedCourse(QStringLiteral("a/b")));
    ASSERT_EQ(t.list().size(), 1);
    EXPECT_EQ(t.list()[0].courseSlug, QStringLiteral("calc"));
    EXPECT_TRUE(QFileInfo::exists(inside));
    // After all of this the stored list still matches the list in memory.
    EXPECT_EQ(t.storedFor(1), t.list());
}

// Reconciliation with the enrolled courses, as the list is built for a user.
struct Walk {
    const char *name;
    // The slugs on each my-courses page, page 1 first.
    std::vector<std::vector<std::string>> pages;
    // Whether the pages carry paging meta. The third row shows that without it the walk removes
    // nothing.
    bool withMeta;
    // The exact number of my-courses requests the walk must make.
    std::size_t expectedRequests;
    // Whether course kept, which is on no page, is removed along with its folder.
    bool removesLeft;
};

TEST(DownloadsNotifierTest, DropsOnlyCoursesEveryCountedPageLacks)
{
    // Row 1: kept is on page 1, so the walk stops after one request and removes nothing. Row 2:
    // kept is on neither page, so both pages are read before it goes. Row 3: a page without meta
    // is not counted, so nothing goes.
    const Walk walks[] = {
        {"all on page 1", {{"calc", "kept"}, {"other"}}, true, 1, false},
        {"left after the last page", {{"calc"}, {"other"}}, true, 2, true},
        {"pages without meta", {{"calc"}}, false, 1, false},
    };
    for (const Walk &walk : walks) {
        DownloadsHarness t;
        const QString file = t.fileIn(QStringLiteral("kept"), QStringLiteral("5_k"));
        t.storeFor(1, {t.course(QStringLiteral("calc"), {lesson(4, t.fileIn(QStringLiteral("calc"), QStringLiteral("4_c")))}),
                       t.course(QStringLiteral("kept"), {lesson(5, file)})});
        t.enrolledPages(walk.pages, walk.withMeta);
        t.session().signInAs(1);
        t.follow();
        ASSERT_TRUE(waitUntil([&] { return t.myCoursesRequests() >= walk.expectedRequests; })) << walk.name;
        if (walk.removesLeft) {
            ASSERT_TRUE(waitUntil([&] { return t.list().size() == 1; })) << walk.name;
            EXPECT_FALSE(QFileInfo::exists(t.downloads + QStringLiteral("/kept"))) << walk.name;
            EXPECT_EQ(t.storedFor(1).size(), 1) << walk.name;
        } else {
            // Give a wrong removal the chance to happen.
            waitUntil([] { return false; }, 200ms);
            EXPECT_EQ(t.list().size(), 2) << walk.name;
            EXPECT_TRUE(QFileInfo::exists(file)) << walk.name;
        }
        // The count is exact: the walk asked for no more pages than it needed.
        EXPECT_EQ(t.myCoursesRequests(), walk.expectedRequests) << walk.name;
    }
}

// Course ".." can't be deleted as a folder, yet the walk still goes on to remove left with its
// folder. It keeps the enrolled course kept, and the harness folder itself still exists.
TEST(DownloadsNotifierTest, TheWalkGoesOnPastACourseItCannotDelete)
{
    DownloadsHarness t;
    const QString left = t.fileIn(QStringLiteral("left"), QStringLiteral("6_l"));
    const QString kept = t.fileIn(QStringLiteral("kept"), QStringLiteral("5_k"));
    t.storeFor(1, {t.course(QStringLiteral(".."), {lesson(4, QStringLiteral("/p/4"))}),
                   t.course(QStringLiteral("left"), {lesson(6, left)}),
                   t.course(QStringLiteral("kept"), {lesson(5, kept)})});
    t.enrolledPages({{"kept"}});
    t.session().signInAs(1);
    t.follow();
    ASSERT_TRUE(waitUntil([&] { return t.list().size() == 1; }));
    EXPECT_EQ(t.list()[0].courseSlug, QStringLiteral("kept"));
    EXPECT_FALSE(QFileInfo::exists(t.downloads + QStringLiteral("/left")));
    EXPECT_TRUE(QFileInfo::exists(kept));
    EXPECT_TRUE(QFileInfo::exists(t.folder.path()));
}

// The list as the disk has it: a lesson whose file is gone is dropped (its
// course with its last lesson); one listed under another home is found again
// by its name in its course's folder here; one found nowhere stays, for its
// screen to tell the learner that it cannot be read.
TEST(DownloadsNotifierTest, TheListIsCheckedAgainstTheDisk)
{
    DownloadsHarness t;
    const QString here = t.fileIn(QStringLiteral("calc"), QStringLiteral("1_v"));
    const QString moved = t.fileIn(QStringLiteral("calc"), QStringLiteral("2_v"));
    const QString elsewhere = QStringLiteral("/home/earlier/.local/share/norvelanta/downloads");
    const QList<DownloadedCourse> listed = {
        t.course(QStringLiteral("calc"),
                 {lesson(1, here), lesson(2, elsewhere + QStringLiteral("/calc/2_v")),
                  lesson(3, t.downloads + QStringLiteral("/calc/3_gone")),
                  lesson(4, elsewhere + QStringLiteral("/calc/4_nowhere"))}),
        t.course(QStringLiteral("phys"), {lesson(6, t.downloads + QStringLiteral("/phys/6_gone"))}),
    };
    t.storeFor(1, listed);
    t.enrolledPages({{"calc", "phys"}});
    t.session().signInAs(1);
    t.follow();
    ASSERT_TRUE(waitUntil([&] { return t.list().size() == 1; }));

    // Expected result: calc loses lesson 3 (index 2), whose file is gone. Lesson 2 now points at
    // its file under this home. Lesson 4, found nowhere, stays. Phys, whose only lesson is gone,
    // leaves with that lesson.
    QList<DownloadedCourse> expected = {listed[0]};
    expected[0].lessons.removeAt(2);
    expected[0].lessons[1].localPath = moved;
    EXPECT_EQ(t.list(), expected);
    EXPECT_EQ(t.storedFor(1), expected);
    EXPECT_FALSE(t.notifier().isLectureDownloaded(3));
    EXPECT_TRUE(t.notifier().isLectureDownloaded(4));
}

// Page 1 of 2 doesn't name kept. Page 2 either fails with 500 or is held until user 2 signs in. In
// both cases the walk never finishes, so kept, its file and its stored entry remain.
TEST(DownloadsNotifierTest, AWalkCutShortRemovesNothing)
{
    for (const bool switchUser : {false, true}) {
        DownloadsHarness t;
        const QString file = t.fileIn(QStringLiteral("kept"), QStringLiteral("5_k"));
        t.storeFor(1, {t.course(QStringLiteral("kept"), {lesson(5, file)})});
        t.server.replyQueue("GET", "/api/v1/my-courses",
                            {Reply::json(course_test::pageJson(nlohmann::ordered_json::array({course_test::courseJson("a")}), 1, 2).dump()),
                             switchUser ? Reply::stalled(course_test::pageJson(nlohmann::ordered_json::array(), 2, 2).dump())
                                        : Reply::message("down", 500)});
        t.session().signInAs(1);
        t.follow();
        // The outcome is judged only once the second page has been asked for.
        ASSERT_TRUE(waitUntil([&] { return t.myCoursesRequests() == 2; }));
        if (switchUser) {
            // User 2 signs in while page 2 is held, and only then is it released, so its answer
            // arrives for a session that is no longer current.
            ASSERT_TRUE(waitUntil([&] { return t.server.stalledCount() == 1; }));
            t.session().signInAs(2);
            t.server.releaseStalled();
        }
        // Waits the full 200 ms, since the condition never holds, to give a wrong removal the time
        // to happen.
        waitUntil([] { return false; }, 200ms);
        EXPECT_TRUE(QFileInfo::exists(file));
        EXPECT_EQ(t.storedFor(1).size(), 1);
    }
}

// Signing in again as user 1 under a new name gives a new user record. That rebuilds the list and
// walks the pages again, taking the request count from 1 to 2.
TEST(DownloadsNotifierTest, ANewUserRecordRebuildsAndWalksAgain)
{
    DownloadsHarness t;
    t.storeFor(1, {t.course(QStringLiteral("calc"), {lesson(4, QStringLiteral("/p/4"))})});
    t.enrolledPages({{"calc"}});
    t.session().signInAs(1, QStringLiteral("Ada"));
    t.follow();
    ASSERT_TRUE(waitUntil([&] { return t.myCoursesRequests() == 1; }));
    t.session().signInAs(1, QStringLiteral("Ada Lovelace"));
    ASSERT_TRUE(waitUntil([&] { return t.myCoursesRequests() == 2; }));
    // Signing out empties the list in memory only.
    t.session().signOut();
    EXPECT_TRUE(t.list().isEmpty());
    EXPECT_EQ(t.storedFor(1).size(), 1);
}

TEST(DownloadsNotifierTest, RemovalsKeepWhatAnotherAccountsListNames)
{
    DownloadsHarness t;
    const QString shared = t.fileIn(QStringLiteral("calc"), QStringLiteral("1_s"));
    const QString own = t.fileIn(QStringLiteral("calc"), QStringLiteral("2_o"));
    const QString alone = t.fileIn(QStringLiteral("phys"), QStringLiteral("3_p"));
    // User 1's list also names lesson 1's file, which user 2's list shares.
    t.storeFor(1, {t.course(QStringLiteral("calc"), {lesson(1, shared)})});
    t.storeFor(2, {t.course(QStringLiteral("calc"), {lesson(1, shared), lesson(2, own)}),
                   t.course(QStringLiteral("phys"), {lesson(3, alone)})});
    t.enrolledPages({{"calc", "phys"}});
    t.session().signInAs(2);
    t.follow();
    DownloadsNotifier &downloads = t.notifier();

    // Removing the shared lesson for user 2 keeps its file, since user 1 still names it.
    runTask(downloads.removeDownloadedLesson(QStringLiteral("calc"), 1));
    EXPECT_TRUE(QFileInfo::exists(shared));
    // Removing the whole course deletes only user 2's own file. The calc folder stays because it
    // still holds the shared file.
    runTask(downloads.removeDownloadedCourse(QStringLiteral("calc")));
    EXPECT_TRUE(QFileInfo::exists(shared));
    EXPECT_FALSE(QFileInfo::exists(own));
    EXPECT_TRUE(QFileInfo(t.downloads + QStringLiteral("/calc")).isDir());
    // Nobody else names this course: its folder goes.
    runTask(downloads.removeDownloadedCourse(QStringLiteral("phys")));
    EXPECT_FALSE(QFileInfo::exists(t.downloads + QStringLiteral("/phys")));

    EXPECT_TRUE(t.list().isEmpty());
    EXPECT_EQ(t.storedFor(1).size(), 1);
}

// A download started by user 1 ends after user 2 has signed in. The lesson is stored under user 1,
// user 2's list and stored list stay empty, and no progress entry is left behind.
TEST(DownloadsNotifierTest, ADownloadEndingAfterAnotherSignInIsListedForItsStarter)
{
    DownloadsHarness t;
    t.server.reply("GET", "/files/9.pdf", Reply::stalled("%PDF-1.4 lesson"));
    t.session().signInAs(1);
    t.follow();
    LessonDownloadRequest request;
    request.courseSlug = QStringLiteral("calc");
    request.courseName = QStringLiteral("Calculus");
    request.lectureId = 9;
    request.numberedTitle = QStringLiteral("9. Notes");
    request.sectionTitle = QStringLiteral("A");
    request.type = QStringLiteral("attachment");
    request.url = QString::fromStdString(t.server.url("/files/9.pdf"));
    std::optional<LessonDownloadOutcome> outcome;
    // run writes outcome when the download finishes. The test polls for it instead of awaiting the
    // returned task.
    auto run = [&]() -> QCoro::Task<> {
        QCoro::Task<LessonDownloadOutcome> downloading =
            t.harness.container.read(lessonDownloaderProvider)->download(request);
        outcome = co_await std::move(downloading);
    };
    (void)run();
    // The server holds the file body until user 2 is signed in.
    ASSERT_TRUE(waitUntil([&] { return t.server.stalledCount() == 1; }));
    t.session().signInAs(2);
    t.server.releaseStalled();
    ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }));
    EXPECT_EQ(*outcome, LessonDownloadOutcome::downloaded);
    EXPECT_TRUE(t.list().isEmpty());
    ASSERT_EQ(t.storedFor(1).size(), 1);
    EXPECT_EQ(t.storedFor(1)[0].lessons[0].lectureId, 9);
    EXPECT_TRUE(t.storedFor(2).isEmpty());
    EXPECT_TRUE(t.harness.container.read(downloadProgressNotifierProvider).isEmpty());
}

} // namespace
