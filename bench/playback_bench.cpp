// Playback: the app's player page playing a demo video (1280 by 720, 25
// frames a second, made with ffmpeg) in a window of 1280 by 720, against mpv
// with --vo=gpu in a window of the same size playing the same file from the
// same loopback server; the CPU each uses over PLAYBACK_SECONDS (default 20).
// Then the app idling at a page of its own after the player page has gone,
// against a fresh process that shows the same page and never played. Each
// is printed with its ratio. Run it under a display, e.g.
//   xvfb-run -a -s "-screen 0 1920x1080x24" build-release/bench/playback_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include "core/providers/storage_providers.h"
#include "core/services/in_memory_secure_store.h"
#include "core/services/preferences_store.h"
#include "features/courses/presentation/player/course_video_player_screen.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"
#include "support/fixture_server.h"

namespace {

constexpr QSize kWindow(1280, 720);
constexpr int kSettleMs = 2000;

int measuredSeconds() {
    const char *text = std::getenv("PLAYBACK_SECONDS");
    const int seconds = text != nullptr ? std::atoi(text) : 20;
    return std::max(1, seconds);
}

void runFor(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

bool runUntil(const std::function<bool()> &done, int limitMs) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > limitMs) return false;
        runFor(20);
    }
    return true;
}

double ownCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Per cent of one core this process used over `seconds`, its event loop
// running meanwhile.
double ownCpuOver(int seconds) {
    QElapsedTimer wall;
    const double before = ownCpuSeconds();
    wall.start();
    runFor(seconds * 1000);
    return 100.0 * (ownCpuSeconds() - before) / (double(wall.nsecsElapsed()) / 1e9);
}

// User and system time of another process, from /proc.
std::optional<double> cpuSecondsOf(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    // After the name: state is field 3; utime and stime are 14 and 15.
    for (int i = 3; i < 14; ++i) fields >> field;
    long utime = 0, stime = 0;
    fields >> utime >> stime;
    return double(utime + stime) / double(::sysconf(_SC_CLK_TCK));
}

// The page the app idles at: a window's worth of plain widgets.
QWidget *homePage() {
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    for (int i = 0; i < 6; ++i) layout->addWidget(new QLabel(QStringLiteral("Course %1").arg(i + 1)));
    layout->addStretch();
    return page;
}

bool makeVideo(const QString &path) {
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-y"), QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-f"),
                  QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("testsrc2=size=1280x720:rate=25"),
                  QStringLiteral("-t"), QString::number(measuredSeconds() + 15), QStringLiteral("-c:v"),
                  QStringLiteral("libx264"), QStringLiteral("-preset"), QStringLiteral("veryfast"),
                  QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), path});
    return ffmpeg.waitForFinished(300000) && ffmpeg.exitCode() == 0;
}

struct Measures {
    double appPlaying = 0;
    double mpvPlaying = 0;
    double appIdleAfter = 0;
    double freshIdle = 0;
};

// mpv's own CPU while it plays `url` in a window of the same size.
double mpvPlaying(const std::string &url, int seconds) {
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("cannot fork");
    if (pid == 0) {
        // Under Xvfb only mpv's EGL context starts; it draws with the same
        // software GL as the app would.
        ::execlp("mpv", "mpv", "--no-config", "--vo=gpu", "--gpu-context=x11egl", "--hwdec=no", "--really-quiet", "--no-osc",
                 "--geometry=1280x720", "--autofit=1280x720", "--keep-open=yes", "--no-audio", url.c_str(),
                 static_cast<char *>(nullptr));
        ::_exit(127);
    }
    runFor(kSettleMs);
    const auto before = cpuSecondsOf(pid);
    QElapsedTimer wall;
    wall.start();
    runFor(seconds * 1000);
    const auto after = cpuSecondsOf(pid);
    const double elapsed = double(wall.nsecsElapsed()) / 1e9;
    int status = 0;
    const bool ended = ::waitpid(pid, &status, WNOHANG) == pid;
    ::kill(pid, SIGKILL);
    if (!ended) ::waitpid(pid, &status, 0);
    if (ended || !before || !after) throw std::runtime_error("mpv did not play (is it installed?)");
    return 100.0 * (*after - *before) / elapsed;
}

// A fresh process of this program showing the home page only.
double freshIdle(int seconds) {
    QProcess fresh;
    fresh.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--idle-fresh")});
    if (!fresh.waitForFinished((seconds + 60) * 1000) || fresh.exitCode() != 0)
        throw std::runtime_error("the fresh process did not report");
    return QString::fromUtf8(fresh.readAllStandardOutput()).trimmed().toDouble();
}

Measures measure() {
    const int seconds = measuredSeconds();
    QTemporaryDir dir;
    const QString video = dir.filePath(QStringLiteral("lesson.mp4"));
    if (!makeVideo(video)) throw std::runtime_error("ffmpeg could not make the demo video");
    QFile file(video);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read the demo video");
    norvelanta::fixture::Server server;
    norvelanta::fixture::Reply reply = norvelanta::fixture::Reply::text(file.readAll().toStdString());
    reply.contentType = "video/mp4";
    server.reply("GET", "/lesson.mp4", reply);
    const std::string url = server.url("/lesson.mp4");

    AppLocalizations::load(QStringLiteral("en"));
    Measures result;
    {
        state::Container container{{
            preferencesStoreProvider.overrideWithValue(std::shared_ptr<PreferencesStore>(
                PreferencesStore::open(dir.filePath(QStringLiteral("preferences.json"))))),
            secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>()),
        }};
        QStackedWidget window;
        window.setWindowTitle(QStringLiteral("Playback"));
        window.resize(kWindow);
        QWidget *home = homePage();
        window.addWidget(home);
        auto *player = new CourseVideoPlayerScreen(container, QString::fromStdString(url), std::nullopt);
        window.addWidget(player);
        window.setCurrentWidget(player);
        window.show();
        if (!runUntil([&] { return player->ready(); }, 60000)) throw std::runtime_error("the app did not open the video");
        runFor(kSettleMs);
        result.appPlaying = ownCpuOver(seconds);

        // Leaving the viewer: the page goes, the home stays.
        window.setCurrentWidget(home);
        delete player;
        runFor(kSettleMs);
        result.appIdleAfter = ownCpuOver(seconds);
    }
    result.mpvPlaying = mpvPlaying(url, seconds);
    result.freshIdle = freshIdle(seconds);
    return result;
}

void BM_PlaybackCpu(benchmark::State &state) {
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("DISPLAY is not set: run under xvfb-run");
        return;
    }
    for (auto _ : state) {
        Measures m;
        try {
            m = measure();
        } catch (const std::exception &error) {
            state.SkipWithError(error.what());
            break;
        }
        state.counters["app_playing_cpu_pct"] = m.appPlaying;
        state.counters["mpv_playing_cpu_pct"] = m.mpvPlaying;
        state.counters["playing_ratio"] = m.appPlaying / m.mpvPlaying;
        state.counters["idle_after_viewer_cpu_pct"] = m.appIdleAfter;
        state.counters["idle_fresh_cpu_pct"] = m.freshIdle;
        state.counters["idle_ratio"] = m.appIdleAfter / m.freshIdle;
        std::printf("playback CPU over %d s: app %.1f %%, mpv --vo=gpu %.1f %%, ratio %.2f (goal 1.2 or less)\n",
                    measuredSeconds(), m.appPlaying, m.mpvPlaying, m.appPlaying / m.mpvPlaying);
        std::printf("idle CPU at home over %d s: after the viewer %.3f %%, fresh start %.3f %%, ratio %.2f "
                    "(goal 1.3 or less)\n",
                    measuredSeconds(), m.appIdleAfter, m.freshIdle, m.appIdleAfter / m.freshIdle);
        // Ticks of a few milliseconds over the whole span make any ratio.
        if (m.appIdleAfter < 0.1 && m.freshIdle < 0.1)
            std::printf("idle CPU: both under 0.1 %%, the ratio is within the measurement's noise\n");
    }
}

BENCHMARK(BM_PlaybackCpu)->Iterations(1)->Unit(benchmark::kSecond);

// The fresh process: the home page alone, its idle CPU printed.
int idleFresh() {
    QStackedWidget window;
    window.setWindowTitle(QStringLiteral("Playback"));
    window.resize(kWindow);
    window.addWidget(homePage());
    window.show();
    runFor(kSettleMs);
    std::printf("%.4f\n", ownCpuOver(measuredSeconds()));
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    if (argc > 1 && std::string(argv[1]) == "--idle-fresh") return idleFresh();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
