#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include "core/modules/module_loader.h"
#include "core/player/video_player.h"
#include "core/player/video_surface.h"
#include "player_test_media.h"
#include "request_outcome.h"
#include "support/wait_until.h"

namespace {

using namespace std::chrono_literals;
using norvelanta::test::waitUntil;

// Drawing in software on a busy machine can be slow.
constexpr auto kBound = 30s;

// The files of the libraries this process has mapped now.
std::set<std::string> mappedLibraries() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    std::set<std::string> files;
    if (!maps.open(QIODevice::ReadOnly | QIODevice::Text)) return files;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const qsizetype slash = line.indexOf('/');
        if (slash < 0 || !line.contains(".so")) continue;
        const QByteArray path = line.mid(slash);
        files.insert(path.mid(path.lastIndexOf('/') + 1).toStdString());
    }
    return files;
}

// A field of /proc/self/smaps ("Rss:", "Private_Clean:"...), in kilobytes,
// summed for each library file mapped now.
std::map<std::string, long> kbOfLibraries(const QByteArray &field) {
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    std::map<std::string, long> kb;
    if (!smaps.open(QIODevice::ReadOnly | QIODevice::Text)) return kb;
    std::string file;
    for (const QByteArray &line : smaps.readAll().split('\n')) {
        if (line.isEmpty()) continue;
        // A mapping's first line starts with its address; its fields' lines
        // with a capitalised name.
        if ((line[0] >= '0' && line[0] <= '9') || (line[0] >= 'a' && line[0] <= 'f')) {
            const qsizetype slash = line.indexOf('/');
            file = slash >= 0 && line.contains(".so") ? line.mid(line.lastIndexOf('/') + 1).trimmed().toStdString()
                                                      : std::string();
        } else if (!file.empty() && line.startsWith(field)) {
            kb[file] += line.mid(field.size()).trimmed().split(' ').front().toLong();
        }
    }
    return kb;
}

bool mapped(const std::set<std::string> &files, const std::string &prefix) {
    for (const std::string &file : files)
        if (file.rfind(prefix, 0) == 0) return true;
    return false;
}

// What the player brings in and must take away again: the module, libmpv
// and the decoders and demuxers it pulled in.
const char *const kWithThePlayer[] = {"libapp_media.so", "libmpv.so", "libavcodec.so", "libavformat.so",
                                      "libswscale.so"};

class MediaModuleUnloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir().mkpath(downloads));
        ASSERT_TRUE(player_test::makeVideo(video, player_test::testPicture(QSize(320, 180)), 2, false));
    }

    // One lesson: a player and its surface on screen until a frame of the
    // video has been drawn, then both gone as a page takes them.
    void playOneLesson(const std::function<void()> &whilePlaying = {}) {
        VideoPlayerOptions options;
        options.audio = false;
        options.downloadsFolder = downloads;
        options.modules = loader;
        auto player = std::make_unique<VideoPlayer>(options);
        ASSERT_TRUE(player->isValid()) << player->moduleError().toStdString();
        auto surface = std::make_unique<VideoSurface>(player.get());
        QSignalSpy drawn(surface.get(), &VideoSurface::frameDrawn);
        surface->resize(320, 180);
        surface->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(surface.get()));
        auto opened = trackRequest(player->open(video));
        ASSERT_TRUE(waitUntil([&] { return opened->done; }, kBound));
        ASSERT_TRUE(opened->value);
        player->play();
        ASSERT_TRUE(waitUntil([&] { return drawn.count() > 2; }, kBound));
        const std::set<std::string> playing = mappedLibraries();
        for (const char *library : kWithThePlayer)
            EXPECT_TRUE(mapped(playing, library)) << library << " is not mapped while the video plays";
        if (whilePlaying) whilePlaying();
        player.reset();
        surface.reset();
    }

    bool anyOfThePlayersLibrariesMapped() {
        const std::set<std::string> now = mappedLibraries();
        for (const char *library : kWithThePlayer)
            if (mapped(now, library)) return true;
        return false;
    }

    QTemporaryDir dir;
    QString downloads = dir.filePath(QStringLiteral("downloads"));
    QString video = downloads + QStringLiteral("/pattern.mp4");
    std::shared_ptr<ModuleLoader> loader = std::make_shared<ModuleLoader>(ModuleLoader::imageFolder());
};

// First of the cases: run in one process with the others, it would find
// what they left behind mapped before its lesson.
TEST_F(MediaModuleUnloadTest, WhatCannotBeUnloadedGivesItsPagesBackOnceTheModuleHasGone) {
    const std::set<std::string> before = mappedLibraries();
    ASSERT_FALSE(mapped(before, "libmpv.so"));

    // Twice: what the first lesson left, the second touches again.
    for (int lesson = 1; lesson <= 2; ++lesson) {
        SCOPED_TRACE(lesson);
        std::map<std::string, long> playing;
        ASSERT_NO_FATAL_FAILURE(playOneLesson([&] { playing = kbOfLibraries("Rss:"); }));
        ASSERT_TRUE(waitUntil([&] { return !anyOfThePlayersLibrariesMapped(); }, kBound));
        // The pages are given back on a worker.
        ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(int(std::chrono::milliseconds(kBound).count())));
        long whilePlayingKb = 0;
        long nowKb = 0;
        std::size_t stayed = 0;
        for (const auto &[file, kb] : kbOfLibraries("Rss:")) {
            if (before.count(file) != 0) continue;
            ++stayed;
            nowKb += kb;
            const auto then = playing.find(file);
            if (then != playing.end()) whilePlayingKb += then->second;
        }
        ASSERT_GT(stayed, 0u) << "nothing the player brought in stayed: nothing to give back";
        // What stays is what they wrote: relocated data and variables.
        EXPECT_LT(nowKb * 2, whilePlayingKb) << "of " << stayed << " libraries, " << whilePlayingKb
                                             << " kB while playing, " << nowKb << " kB once the module has gone";
    }
}

// The PDF viewer stays loaded: what it brought in while a lesson played is
// not given back with what the lesson left.
TEST_F(MediaModuleUnloadTest, WhatAnotherModuleBroughtInDuringALessonKeepsItsPages) {
    std::set<std::string> withThePdfViewer;
    long loadedKb = 0;
    ASSERT_NO_FATAL_FAILURE(playOneLesson([&] {
        const std::set<std::string> beforeIt = mappedLibraries();
        ASSERT_NE(loader->pdf(), nullptr) << loader->errorString(ModuleLoader::Module::pdf).toStdString();
        for (const auto &[file, kb] : kbOfLibraries("Rss:"))
            if (beforeIt.count(file) == 0) {
                withThePdfViewer.insert(file);
                loadedKb += kb;
            }
    }));
    ASSERT_TRUE(mapped(withThePdfViewer, "libapp_pdf.so"));
    ASSERT_TRUE(waitUntil([&] { return !anyOfThePlayersLibrariesMapped(); }, kBound));
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(int(std::chrono::milliseconds(kBound).count())));
    long nowKb = 0;
    for (const auto &[file, kb] : kbOfLibraries("Rss:"))
        if (withThePdfViewer.count(file) != 0) nowKb += kb;
    EXPECT_GT(nowKb * 4, loadedKb * 3) << loadedKb << " kB once loaded, " << nowKb << " kB after the lesson";
}

TEST_F(MediaModuleUnloadTest, TheModuleAndLibmpvGoWithTheLastPlayerAndComeBackForTheNextLesson) {
    const std::set<std::string> before = mappedLibraries();
    ASSERT_FALSE(mapped(before, "libmpv.so"));

    ASSERT_NO_FATAL_FAILURE(playOneLesson());
    ASSERT_TRUE(waitUntil([&] { return !anyOfThePlayersLibrariesMapped(); }, kBound))
        << "the media module is still loaded after its last player went";
    // A few of libmpv's dependencies cannot be unloaded (C++ libraries
    // with unique symbols); the bulk of what it pulled in is gone.
    const std::set<std::string> after = mappedLibraries();
    std::size_t stayed = 0;
    for (const std::string &file : after)
        if (before.count(file) == 0) ++stayed;
    EXPECT_LT(stayed, 40u) << "of the libraries the player brought in";

    // The next lesson loads it all again and plays.
    ASSERT_NO_FATAL_FAILURE(playOneLesson());
    EXPECT_TRUE(waitUntil([&] { return !anyOfThePlayersLibrariesMapped(); }, kBound));
}

// While a player stays, the module stays, whatever else of it goes.
TEST_F(MediaModuleUnloadTest, APlayerThatStaysKeepsTheModuleWhenAnotherGoes) {
    VideoPlayerOptions options;
    options.videoOutput = VideoPlayerOptions::VideoOutput::None;
    options.audio = false;
    options.downloadsFolder = downloads;
    options.modules = loader;
    auto staying = std::make_unique<VideoPlayer>(options);
    ASSERT_TRUE(staying->isValid());
    ASSERT_NO_FATAL_FAILURE(playOneLesson());
    // The other player's core winds down meanwhile; this one still plays.
    auto opened = trackRequest(staying->open(video));
    ASSERT_TRUE(waitUntil([&] { return opened->done; }, kBound));
    EXPECT_TRUE(opened->value);
    staying->play();
    EXPECT_TRUE(waitUntil([&] { return staying->position() > 200ms; }, kBound));
    EXPECT_TRUE(mapped(mappedLibraries(), "libmpv.so"));

    staying.reset();
    EXPECT_TRUE(waitUntil([&] { return !anyOfThePlayersLibrariesMapped(); }, kBound));
}

} // namespace
