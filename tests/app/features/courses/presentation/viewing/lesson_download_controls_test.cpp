/*
 * Tests LessonDownloadControls through ControlsHarness. The harness is a DownloadsHarness on a
 * fake clock, with the course details of "calc" loaded from the fixture server, and a window
 * holding a SnackBarHost and a screen for the controls. Tests build buttons with
 * buildDownloadButton, then click them or press them through accessibility. They check the
 * button's Shows state and spoken name, the download progress notifier, the downloaded list, the
 * banner and the snack bar. Stalled server replies hold a file request mid-flight until the test
 * releases it, so states seen during a download can be asserted.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QDir>
#include <QFileInfo>
#include <QTest>

#include "core/routes/snack_bar_host.h"
#include "core/services/download_service.h"
#include "core/services/free_space.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/snack_bar_content.h"
#include "features/courses/models/course_section.h"
#include "features/courses/presentation/details/course_details_notifier.h"
#include "features/courses/presentation/viewing/download_banner.h"
#include "features/courses/presentation/viewing/lesson_download_button.h"
#include "features/courses/presentation/viewing/lesson_download_controls.h"
#include "features/profile/presentation/download_progress_notifier.h"
#include "generated/l10n/app_localizations.h"
#include "state/clock_provider.h"
#include "support/wait_until.h"

#include "app/core/services/downloads_test_support.h"
#include "app/features/profile/presentation/downloads_test_support.h"

using downloads_list_test::DownloadsHarness;
using norvelanta::fixture::Reply;
using norvelanta::test::waitUntil;
using Shows = LessonDownloadButton::Shows;

namespace {

// What a screen reader reads of the button.
QString spoken(QWidget *widget)
{
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

// Slug whose details the harness serves and loads; downloads of its lectures land under the
// downloads folder's "/calc" directory.
const QString kCourse = QStringLiteral("calc");

// The course viewer's part: a window with its snack-bar host, a screen with
// the controls, the course details of the screen's course loaded.
struct ControlsHarness {
    // clock is declared before t, so it already exists when withClock adds its override to the
    // ones passed in. Construction then serves the course, signs in, and waits for the details to
    // be data before any button is built.
    explicit ControlsHarness(std::vector<state::Override> more = {}) : t(withClock(std::move(more), clock))
    {
        AppLocalizations::load(QStringLiteral("en"));
        t.server.reply("GET", "/api/v1/courses/show/calc",
                       Reply::json(nlohmann::ordered_json{{"data", course_test::courseJson("calc", "Calculus")}}.dump()));
        t.enrolledPages({{"calc"}});
        t.session().signInAs(1);
        t.follow();
        // The subscription keeps the details provider alive as long as the harness; its listener
        // ignores every change.
        details = t.harness.container.listen(courseDetailsNotifierProvider(kCourse),
                                             [](const CourseDetailsState *, const CourseDetailsState &) {});
        // Waiting here is what lets buttons start enabled;
        // TheButtonIsDisabledUntilTheCoursesDetailsAreIn shows the state before details arrive.
        waitUntil([&] { return t.harness.container.read(courseDetailsNotifierProvider(kCourse)).course.isData(); });

        window.resize(480, 640);
        screen = new QWidget(&window);
        screen->resize(window.size());
        // The host runs on the same fake clock, so a shown message stays current until the test
        // advances it past SnackBarHost::kDefaultDisplayTime.
        host = new SnackBarHost(&window, clock);
        controls = new LessonDownloadControls(t.harness.container, kCourse, screen);
        window.show();
    }

    // Builds a lecture whose files live on the fixture server. For id 7 as video: stream
    // /files/7-stream.mp4 and download /files/7.mp4. For any other type: attachment /files/7.pdf.
    // Tests reply to the download path only.
    std::shared_ptr<CourseLecture> lecture(qint64 id, LectureType type = LectureType::video)
    {
        auto l = std::make_shared<CourseLecture>();
        l->id = id;
        l->title = QStringLiteral("Limits");
        l->type = type;
        l->duration = QStringLiteral("12:00");
        const QString url = QString::fromStdString(t.server.url("/files/" + std::to_string(id)));
        if (type == LectureType::video) {
            l->videoUrl = url + QStringLiteral("-stream.mp4");
            l->originalUrl = url + QStringLiteral(".mp4");
        } else {
            l->attachmentUrl = url + QStringLiteral(".pdf");
        }
        return l;
    }
    // "Basics" and "3. Limits" are what the button speaks and what a finished download's
    // sectionTitle and title become.
    LessonDownloadButton *button(const CourseLecture &lecture)
    {
        auto *b = controls->buildDownloadButton(lecture, QStringLiteral("Basics"), QStringLiteral("3. Limits"), screen);
        b->show();
        return b;
    }
    void click(LessonDownloadButton *b) { QTest::mouseClick(b, Qt::LeftButton); }

    // Empty when the host shows nothing or shows a message that is not a SnackBarContent.
    QString snackBar() const
    {
        auto *shown = qobject_cast<SnackBarContent *>(host->currentQueuedMessage());
        return shown != nullptr ? shown->text() : QString();
    }
    QMap<qint64, double> progress() { return t.harness.container.read(downloadProgressNotifierProvider); }
    // Counts requests whose path equals the one given exactly; tests use it to prove a click
    // fetched once or not at all.
    std::size_t fileRequests(const std::string &path) const
    {
        std::size_t n = 0;
        for (const auto &request : t.server.requests())
            n += request.path == path ? 1 : 0;
        return n;
    }

    // Static, so it can run in t's member initializer, before the object is complete.
    static std::vector<state::Override> withClock(std::vector<state::Override> more,
                                                  const std::shared_ptr<state::FakeClock> &clock)
    {
        more.push_back(state::clockProvider.overrideWithValue(clock));
        return more;
    }

    std::shared_ptr<state::FakeClock> clock = std::make_shared<state::FakeClock>();
    DownloadsHarness t;
    state::Subscription details;
    QWidget window;
    // Created with window as parent, so the window deletes it unless a test deletes it first.
    QWidget *screen = nullptr;
    SnackBarHost *host = nullptr;
    LessonDownloadControls *controls = nullptr;
};

TEST(LessonDownloadControlsTest, TheButtonFollowsTheListAndItsOwnProgress)
{
    ControlsHarness h;
    auto lecture = h.lecture(7);
    LessonDownloadButton *button = h.button(*lecture);
    DownloadProgressNotifier &progress = h.t.harness.container.notifier(downloadProgressNotifierProvider);
    EXPECT_EQ(button->shows(), Shows::notListed);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(button)->role(), QAccessible::Button);
    // Each row says which lesson it downloads.
    EXPECT_EQ(spoken(button), QStringLiteral("Download lesson 3. Limits"));

    // A fraction of 0 counts as started but not yet measured, so the button spins rather than
    // drawing an empty bar.
    progress.updateProgress(7, 0);
    EXPECT_EQ(button->shows(), Shows::spinning);
    EXPECT_EQ(spoken(button), QStringLiteral("Downloading lesson 3. Limits"));
    progress.updateProgress(7, 0.4);
    EXPECT_EQ(button->shows(), Shows::progress);
    EXPECT_DOUBLE_EQ(*button->progress(), 0.4);
    EXPECT_EQ(spoken(button), QStringLiteral("Downloading lesson 3. Limits"));
    // Another lecture's progress is not this one's.
    progress.updateProgress(8, 0);
    EXPECT_EQ(button->shows(), Shows::progress);

    // Lists lecture 7 under another course while its progress is still held.
    norvelanta::test::runTask(h.t.notifier().addDownloadedLesson(
        QStringLiteral("Other"), QStringLiteral("other-course"), QString(),
        downloads_list_test::lesson(7, QStringLiteral("/p/7"))));
    // While a progress entry exists for 7, it outranks the list entry.
    EXPECT_EQ(button->shows(), Shows::progress);
    progress.removeProgress(7);
    // Listed in another course counts too.
    EXPECT_EQ(button->shows(), Shows::listed);
    EXPECT_EQ(spoken(button), QStringLiteral("Lesson 3. Limits downloaded"));
    // In the interface's language, also after it changes.
    button->setLocale(QLocale(QLocale::Arabic));
    EXPECT_EQ(spoken(button), QStringLiteral("تم تنزيل الدرس 3. Limits"));
}

TEST(LessonDownloadControlsTest, ADownloadIsListedWithTheRowsTitlesAndClearsItsProgress)
{
    ControlsHarness h;
    // The stalled reply keeps the file open, so the in-flight states can be checked before
    // releasing it.
    h.t.server.reply("GET", "/files/7.mp4", Reply::stalled("fake video bytes"));
    auto lecture = h.lecture(7);
    LessonDownloadButton *button = h.button(*lecture);
    h.click(button);
    EXPECT_EQ(button->shows(), Shows::spinning);
    ASSERT_NE(h.controls->shownBanner(), nullptr);
    EXPECT_EQ(h.controls->shownBanner()->text(), QStringLiteral("Downloading 3. Limits"));
    // No fraction has arrived yet, so the banner has no progress to show.
    EXPECT_EQ(h.controls->shownBanner()->progress(), std::nullopt);

    // Release only after the request has reached the server, or nothing would be held to release.
    ASSERT_TRUE(waitUntil([&] { return h.t.server.stalledCount() == 1; }));
    h.t.server.releaseStalled();
    ASSERT_TRUE(waitUntil([&] { return button->shows() == Shows::listed; }));

    const QList<DownloadedCourse> list = h.t.list();
    ASSERT_EQ(list.size(), 1);
    // The course name and cover come from the course details the harness loaded, not from the
    // button.
    EXPECT_EQ(list[0].courseSlug, kCourse);
    EXPECT_EQ(list[0].courseName, QStringLiteral("Calculus"));
    EXPECT_EQ(list[0].coverImage, QStringLiteral("https://cdn.example/covers/calc.png"));
    ASSERT_EQ(list[0].lessons.size(), 1);
    const DownloadedLesson &entry = list[0].lessons[0];
    EXPECT_EQ(entry.lectureId, 7);
    EXPECT_EQ(entry.title, QStringLiteral("3. Limits"));
    EXPECT_EQ(entry.type, QStringLiteral("video"));
    EXPECT_EQ(entry.remoteUrl, *lecture->originalUrl);
    EXPECT_EQ(entry.duration, QStringLiteral("12:00"));
    EXPECT_EQ(entry.sectionTitle, QStringLiteral("Basics"));
    // The clock has not moved since the harness started, so the stamp equals now().
    EXPECT_EQ(entry.downloadedAt, h.clock->now());
    EXPECT_EQ(QFileInfo(entry.localPath).absolutePath(), h.t.downloads + QStringLiteral("/calc"));
    EXPECT_TRUE(QFileInfo(entry.localPath).isFile());
    EXPECT_TRUE(h.progress().isEmpty());
    EXPECT_EQ(h.controls->shownBanner(), nullptr);
    EXPECT_EQ(h.snackBar(), QStringLiteral("Downloaded successfully"));

    // Listed now: a click answers and fetches nothing.
    h.clock->advance(SnackBarHost::kDefaultDisplayTime);
    h.click(button);
    EXPECT_EQ(h.snackBar(), QStringLiteral("Already downloaded"));
    // Still 1: the second click on a listed lesson makes no request.
    EXPECT_EQ(h.fileRequests("/files/7.mp4"), 1u);
}

// Why a download ended, in the interface's language; nothing is listed.
TEST(LessonDownloadControlsTest, AnEndedDownloadSaysWhyInTheInterfacesLanguage)
{
    // One way a download can end, paired with the localization getter for its message and the
    // English text that pins it.
    struct Row {
        const char *name;
        Reply reply;
        bool stallsPastItsPace;
        QString (AppLocalizations::*text)() const;
        const char *english;
    };
    Reply refused = Reply::message("gone", 404);
    const Row rows[] = {
        {"dropped", Reply::dropped(), false, &AppLocalizations::commonDownloadConnectionLost,
         "The download stopped: the connection dropped"},
        {"refused", refused, false, &AppLocalizations::commonDownloadRefused,
         "The download stopped: the server refused the file"},
        {"timed out", Reply::stalled("late bytes"), true, &AppLocalizations::commonDownloadTimedOut,
         "The download stopped: it timed out"},
    };
    // Each row runs in both languages with a fresh harness, so no state carries from one case to
    // the next.
    for (const Row &row : rows) {
        for (const char *language : {"en", "ar"}) {
            SCOPED_TRACE(std::string(row.name) + " " + language);
            ControlsHarness h;
            // Set on the screen before the button is built; the message must follow this locale,
            // not the harness's English load.
            h.screen->setLocale(QLocale(QString::fromUtf8(language)));
            h.t.server.reply("GET", "/files/7.mp4", row.reply);
            LessonDownloadButton *button = h.button(*h.lecture(7));
            h.click(button);
            if (row.stallsPastItsPace) {
                ASSERT_TRUE(waitUntil([&] { return h.t.server.stalledCount() == 1; }));
                // Moves the fake clock one second past the service's grace, so the stalled
                // download counts as timed out.
                h.clock->advance(DownloadService::deadlineGrace + std::chrono::seconds(1));
            }
            const QString expected = (AppLocalizations::of(QString::fromUtf8(language)).*row.text)();
            ASSERT_TRUE(waitUntil([&] { return h.snackBar() == expected; })) << h.snackBar().toStdString();
            // English must match the pinned text exactly; Arabic must differ from it, which shows
            // the message was translated.
            if (std::string(language) == "en")
                EXPECT_EQ(expected, QString::fromUtf8(row.english));
            else
                EXPECT_NE(expected, QString::fromUtf8(row.english));
            EXPECT_TRUE(h.t.list().isEmpty());
            EXPECT_TRUE(h.progress().isEmpty());
            EXPECT_EQ(button->shows(), Shows::notListed);
            EXPECT_EQ(h.controls->shownBanner(), nullptr);
            // Lets go of the timed-out row's held reply before the harness is destroyed; for the
            // other rows nothing is held.
            h.t.server.releaseStalled();
        }
    }
}

// Until the course's details are in there is nothing to list a download
// under: the button shows as unavailable, then takes clicks and presses.
TEST(LessonDownloadControlsTest, TheButtonIsDisabledUntilTheCoursesDetailsAreIn)
{
    ControlsHarness h;
    // The details of "algebra" stall, so these new controls have no course to list a download
    // under yet.
    h.t.server.reply("GET", "/api/v1/courses/show/algebra",
                     Reply::stalled(nlohmann::ordered_json{{"data", course_test::courseJson("algebra", "Algebra")}}.dump()));
    h.t.server.reply("GET", "/files/7.mp4", Reply::text("video bytes"));
    auto *controls = new LessonDownloadControls(h.t.harness.container, QStringLiteral("algebra"), h.screen);
    LessonDownloadButton *button = controls->buildDownloadButton(*h.lecture(7), QStringLiteral("Basics"),
                                                                 QStringLiteral("3. Limits"), h.screen);
    button->show();
    EXPECT_FALSE(button->isEnabled());
    h.click(button);
    // The click on the disabled button started nothing: no progress entry and no file request.
    EXPECT_TRUE(h.progress().isEmpty());
    EXPECT_EQ(h.fileRequests("/files/7.mp4"), 0u);

    ASSERT_TRUE(waitUntil([&] { return h.t.server.stalledCount() == 1; }));
    h.t.server.releaseStalled();
    ASSERT_TRUE(waitUntil([&] { return button->isEnabled(); }));
    // Pressed as assistive technology presses it.
    QAccessibleActionInterface *actions = QAccessible::queryAccessibleInterface(button)->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(waitUntil([&] { return button->shows() == Shows::listed; }));
    // The list entry takes its course name from the details that have just been released.
    EXPECT_EQ(h.t.list()[0].courseName, QStringLiteral("Algebra"));
}

// The disk of the downloads folder has this many bytes free.
class SmallDisk final : public FreeSpaceReader {
public:
    // Always 1024, well below the 4096-byte file served in AFullDiskSaysSoInTheInterfacesLanguage.
    std::optional<qint64> bytesFree(const QString &) const override { return 1024; }
};

TEST(LessonDownloadControlsTest, AFullDiskSaysSoInTheInterfacesLanguage)
{
    for (const char *language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        // This override is added next to the clock override by withClock.
        ControlsHarness h{{freeSpaceReaderProvider.overrideWithValue(
            std::static_pointer_cast<const FreeSpaceReader>(std::make_shared<SmallDisk>()))}};
        h.screen->setLocale(QLocale(QString::fromUtf8(language)));
        h.t.server.reply("GET", "/files/7.mp4", Reply::text(std::string(4096, 'v')));
        LessonDownloadButton *button = h.button(*h.lecture(7));
        h.click(button);
        const QString expected = AppLocalizations::of(QString::fromUtf8(language)).commonNotEnoughSpaceToDownload();
        ASSERT_TRUE(waitUntil([&] { return h.snackBar() == expected; })) << h.snackBar().toStdString();
        EXPECT_EQ(expected, QString::fromUtf8(language == std::string("en")
                                                  ? "Not enough space to download this lesson"
                                                  : "لا توجد مساحة كافية لتنزيل هذا الدرس"));
        EXPECT_TRUE(h.t.list().isEmpty());
        EXPECT_TRUE(h.progress().isEmpty());
        EXPECT_EQ(button->shows(), Shows::notListed);
        // Nothing is left in the course's folder, hidden files included.
        EXPECT_EQ(QDir(h.t.downloads + "/calc").entryList(QDir::Files | QDir::Hidden), QStringList());
    }
}

TEST(LessonDownloadControlsTest, ClicksThatStartNothing)
{
    ControlsHarness h;
    h.t.server.reply("GET", "/files/7.mp4", Reply::stalled("bytes"));
    LessonDownloadButton *button = h.button(*h.lecture(7));
    // A second click while the first download is in flight must not start another one.
    h.click(button);
    h.click(button);
    ASSERT_TRUE(waitUntil([&] { return h.t.server.stalledCount() == 1; }));
    // Nor does it queue a second banner behind the first.
    EXPECT_EQ(h.controls->waitingBanners(), 0);

    // A video without its download file: nothing, though it can stream.
    auto streamOnly = h.lecture(8);
    // Without originalUrl there is nothing to download; the stream URL is never fetched instead.
    streamOnly->originalUrl.reset();
    h.click(h.button(*streamOnly));
    EXPECT_FALSE(h.progress().contains(8));

    h.t.server.releaseStalled();
    ASSERT_TRUE(waitUntil([&] { return button->shows() == Shows::listed; }));
    EXPECT_EQ(h.fileRequests("/files/7.mp4"), 1u);
    EXPECT_EQ(h.fileRequests("/files/8-stream.mp4"), 0u);
}

TEST(LessonDownloadControlsTest, ClosingTheScreenMidDownloadStillListsIt)
{
    ControlsHarness h;
    h.t.server.reply("GET", "/files/7.pdf", Reply::stalled("%PDF-1.4"));
    h.click(h.button(*h.lecture(7, LectureType::attachment)));
    ASSERT_TRUE(waitUntil([&] { return h.t.server.stalledCount() == 1; }));
    // Deleting the screen removes the controls' widgets while the download is still held by the
    // server.
    delete h.screen;
    h.screen = nullptr;
    h.t.server.releaseStalled();
    // Listed, then (once stored) its progress entry goes.
    ASSERT_TRUE(waitUntil([&] { return h.t.notifier().isLectureDownloaded(7) && h.progress().isEmpty(); }));
    EXPECT_EQ(h.t.list()[0].lessons[0].type, QStringLiteral("attachment"));
    // With the screen gone, no message is shown when the download ends.
    EXPECT_EQ(h.snackBar(), QString());
}

TEST(LessonDownloadControlsTest, BannersShowOneAtATime)
{
    ControlsHarness h;
    // Only the first banner is shown; the second waits in the queue.
    h.controls->showDownloadBanner(QStringLiteral("1. One"), 1);
    h.controls->showDownloadBanner(QStringLiteral("2. Two"), 2);
    ASSERT_NE(h.controls->shownBanner(), nullptr);
    EXPECT_EQ(h.controls->shownBanner()->lectureId(), 1);
    EXPECT_EQ(h.controls->waitingBanners(), 1);

    // It names the first and says how many run.
    DownloadProgressNotifier &progress = h.t.harness.container.notifier(downloadProgressNotifierProvider);
    // The count text stays empty below two running downloads: 0 entries here, then 1 after the
    // next update, and "2 downloads running" only once lecture 2 has progress.
    EXPECT_EQ(h.controls->shownBanner()->countText(), QString());
    progress.updateProgress(1, 0.5);
    EXPECT_DOUBLE_EQ(*h.controls->shownBanner()->progress(), 0.5);
    EXPECT_EQ(h.controls->shownBanner()->countText(), QString());
    progress.updateProgress(2, 0);
    EXPECT_EQ(h.controls->shownBanner()->countText(), QStringLiteral("2 downloads running"));
    EXPECT_TRUE(h.controls->bannerArea()->isVisibleTo(h.screen));

    // "Dismiss" hides it; the next one comes.
    QTest::mouseClick(h.controls->shownBanner()->dismissButton(), Qt::LeftButton);
    ASSERT_NE(h.controls->shownBanner(), nullptr);
    EXPECT_EQ(h.controls->shownBanner()->lectureId(), 2);
    // The count follows the progress entries, not the banner queue, so it still reads 2 after the
    // first banner is dismissed.
    EXPECT_EQ(h.controls->shownBanner()->countText(), QStringLiteral("2 downloads running"));
    progress.removeProgress(1);
    EXPECT_EQ(h.controls->shownBanner()->countText(), QString());
    // Nothing is waiting behind it, so no banner is left.
    h.controls->hideDownloadBanner();
    EXPECT_EQ(h.controls->shownBanner(), nullptr);
    // With no banner its area takes no room.
    EXPECT_FALSE(h.controls->bannerArea()->isVisibleTo(h.screen));
    // Dismissing does not end the download.
    EXPECT_TRUE(h.progress().contains(2));
    // Off while the video fills the window; back with it.
    h.controls->showDownloadBanner(QStringLiteral("3. Three"), 3);
    h.controls->setBannersShown(false);
    EXPECT_FALSE(h.controls->bannerArea()->isVisibleTo(h.screen));
    h.controls->setBannersShown(true);
    EXPECT_TRUE(h.controls->bannerArea()->isVisibleTo(h.screen));
}

} // namespace
