// Playback: the demo backend's lessons (made by its own ffmpeg run at their
// real sizes, 25 frames a second) played by the app's player page over the
// app's home: the 1080p lesson in a window of 1920 by 1000 and the 720p one
// in a window of 1280 by 720, its own size. For each size it prints one line:
//
//   playback 1280x720: fps ratio 1.00, controls fps ratio 1.00, ui ms per
//   frame median 0.8 p99 3.1, timer lateness ratio 1.1, x11 ratio 1.05,
//   controls x11 ratio 1.15, gpu ratio 0.3, memory after viewer ratio 1.2,
//   idle home cpu 0.3 %
//
// fps ratio: frames painted over the video's own rate while it plays with
// the controls hidden (controls fps ratio: while they show). ui ms per frame:
// the UI thread's CPU time between two painted frames. timer lateness ratio:
// the longest gap between ticks of a 16 ms timer on the UI thread while
// playing, over the same at home before the viewer opened. x11 ratio: the
// process's CPU while playing with the controls hidden over mpv's own with
// --vo=x11 (which draws with software into X, as the app does), in a window
// of the same size, the same file from the same loopback server; controls
// x11 ratio: the same while the pointer moves over the video (moved by a
// process of its own, as a hand moves it) and the controls show; gpu ratio:
// the app's with the controls hidden over mpv --vo=gpu (software GL under
// Xvfb). The app plays in rounds (PLAYBACK_ROUNDS, default 3), and each of
// its measures is followed by one of mpv's, so that a change of the
// machine's load falls on both sides of a ratio; the median of the rounds'
// ratios counts, and every round must show every frame.
// memory after viewer ratio: proportional memory (Pss) at home once the
// viewer has gone, over a fresh process's at the same home; a second line
// splits it into clean file pages (libraries' code and read-only data, which
// the kernel drops when it needs them) and the rest (heaps, arenas, stacks,
// relocated library pages), with the ratio of the rest alone. Each size is
// measured in a process of its own, which plays one lesson as the fresh one
// plays none, and the demo backend serves from another, so that neither side
// counts it. idle home cpu: the process's CPU at home after the viewer, over
// IDLE_SECONDS (default 20), the banner carousel turning as it does.
//
// PLAYBACK_SECONDS (default 20, at most 22: the lessons last 30 s) sets how
// long each playback is measured. Run
// it under a display, e.g.
//   xvfb-run -a -s "-screen 0 1920x1080x24" build-release/bench/playback_bench
// and give the machine's load beside its figures: CPU ratios move with it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include "core/design_system/app_theme.h"
#include "core/player/custom_video_controls.h"
#include "core/player/video_player.h"
#include "core/player/video_surface.h"
#include "core/providers/api_providers.h"
#include "core/providers/storage_providers.h"
#include "core/routes/navigator.h"
#include "core/routes/route_table.h"
#include "core/routes/snack_bar_host.h"
#include "core/services/deep_link_handler.h"
#include "core/services/fcm_service.h"
#include "core/services/in_memory_secure_store.h"
#include "core/services/messaging_platform.h"
#include "core/services/preferences_store.h"
#include "demo_backend.h"
#include "features/courses/models/course_video_player_args.h"
#include "features/courses/presentation/player/course_video_player_screen.h"
#include "generated/l10n/app_localizations.h"
#include "host/memory_policy.h"
#include "seed/videos.h"
#include "state/clock_provider.h"
#include "state/container.h"
#include "support/fixture_server.h"

namespace {

constexpr int kSettleMs = 3000;
constexpr double kVideoRate = 25.0;
constexpr std::chrono::milliseconds kTimerInterval{16};
constexpr int kTimerIdleMs = 5000;
// Below the windows, on a screen of 1920 by 1080: no move reaches the app.
constexpr QPoint kPointerAway(1919, 1079);

int secondsFrom(const char *name, int fallback) {
    const char *text = std::getenv(name);
    const int seconds = text != nullptr ? std::atoi(text) : fallback;
    return std::max(1, seconds);
}

int playbackSeconds() {
    // The hidden measure starts some 7 s into the lesson, and a measure
    // past its end would count frames that never come.
    return std::min(22, secondsFrom("PLAYBACK_SECONDS", 20));
}

int idleSeconds() {
    return secondsFrom("IDLE_SECONDS", 20);
}

int playbackRounds() {
    return secondsFrom("PLAYBACK_ROUNDS", 3);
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

double processCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double threadCpuMs() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Per cent of one core this process used over `seconds`, its event loop
// running meanwhile.
double processCpuOver(int seconds) {
    QElapsedTimer wall;
    const double before = processCpuSeconds();
    wall.start();
    runFor(seconds * 1000);
    return 100.0 * (processCpuSeconds() - before) / (double(wall.nsecsElapsed()) / 1e9);
}

// Proportional memory of this process in kB, from its smaps_rollup.
struct Resident {
    long total = 0;
    // Pages changed since they were mapped: heaps, arenas, stacks, library
    // pages written by relocations.
    long dirty = 0;
    // Pages of mapped files as read from them (and the few clean anonymous
    // ones): the kernel can drop them and read them again.
    long clean() const { return total - dirty; }
};

Resident residentNow() {
    std::ifstream rollup("/proc/self/smaps_rollup");
    Resident resident;
    for (std::string line; std::getline(rollup, line);) {
        std::istringstream fields(line);
        std::string name;
        long kb = 0;
        fields >> name >> kb;
        if (name == "Pss:") resident.total = kb;
        else if (name == "Pss_Dirty:") resident.dirty = kb;
    }
    return resident;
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

// The app's window at home: the navigator of the route table on the demo
// backend at `baseUrl`, with the services a desktop run has.
class AppWindow {
public:
    AppWindow(const QString &baseUrl, const QString &folder, QSize size) {
        container = std::make_unique<state::Container>(std::vector<state::Override>{
            baseUrlProvider.overrideWithValue(baseUrl),
            preferencesStoreProvider.overrideWithValue(
                std::shared_ptr<PreferencesStore>(PreferencesStore::open(folder + QStringLiteral("/prefs.json")))),
            secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>()),
            fcmServiceProvider.overrideWith([](state::Ref ref) {
                return std::make_shared<FCMService>(ref.container(), std::make_shared<DesktopMessagingPlatform>(),
                                                    nullptr);
            }),
            deepLinkHandlerProvider.overrideWith([](state::Ref) { return std::make_shared<DeepLinkHandler>(nullptr); }),
        });
        window = std::make_unique<QWidget>();
        window->setWindowTitle(QStringLiteral("Playback"));
        window->resize(size);
        navigator = new Navigator(*container, appRoutes(), QStringLiteral("/main"), window.get());
        navigator->resize(size);
        new SnackBarHost(window.get(), container->read(state::clockProvider));
        window->show();
    }
    ~AppWindow() {
        window.reset();
        container.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::unique_ptr<state::Container> container;
    std::unique_ptr<QWidget> window;
    Navigator *navigator = nullptr;
};

// The longest gap between ticks of a 16 ms timer while it runs.
class TimerGaps {
public:
    TimerGaps() {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(kTimerInterval);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            if (m_last >= 0) m_longest = std::max(m_longest, double(now - m_last) / 1e6);
            m_last = now;
        });
    }
    void start() {
        m_longest = 0;
        m_last = -1;
        m_clock.start();
        m_timer.start();
    }
    double stop() {
        m_timer.stop();
        return m_longest;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = -1;
    double m_longest = 0;
};

struct Playback {
    double fpsRatio = 0;
    double controlsFpsRatio = 0;
    double uiMedianMs = 0;
    double uiP99Ms = 0;
    double latenessRatio = 0;
    // Medians over the rounds: the app's CPU, mpv's, and the rounds' ratios.
    double appCpu = 0;
    double controlsCpu = 0;
    double mpvX11Cpu = 0;
    double x11Ratio = 0;
    double controlsX11Ratio = 0;
    Resident residentAfter;
    double idleHomeCpu = 0;
};

double percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto index = std::size_t(std::clamp(share * double(values.size() - 1), 0.0, double(values.size() - 1)));
    return values[index];
}

double median(std::vector<double> values) {
    return percentile(std::move(values), 0.5);
}

// mpv's own CPU while it plays `url` in a window of `size`, drawing through
// `output` ("x11" or "gpu").
double mpvPlaying(const std::string &url, QSize size, int seconds, const std::string &output) {
    const std::string geometry = std::to_string(size.width()) + "x" + std::to_string(size.height());
    const std::string geometryOption = "--geometry=" + geometry;
    const std::string autofitOption = "--autofit=" + geometry;
    const std::string outputOption = "--vo=" + output;
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("cannot fork");
    if (pid == 0) {
        // Under Xvfb only mpv's EGL context starts for --vo=gpu; it draws
        // with the same software GL as a GL window of the app would.
        ::execlp("mpv", "mpv", "--no-config", outputOption.c_str(), "--gpu-context=x11egl", "--hwdec=no",
                 "--really-quiet", "--no-osc", geometryOption.c_str(), autofitOption.c_str(), "--keep-open=yes",
                 "--no-audio", url.c_str(), static_cast<char *>(nullptr));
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

// The process's CPU and the frames painted over `seconds` of playing.
struct Measure {
    double cpu = 0;
    double fpsRatio = 0;
};

Measure measurePlaying(VideoSurface *surface, int seconds, std::vector<double> *uiPerFrame) {
    double lastCpu = threadCpuMs();
    int frames = 0;
    const QMetaObject::Connection counting = QObject::connect(surface, &VideoSurface::frameDrawn, surface, [&] {
        const double now = threadCpuMs();
        if (uiPerFrame != nullptr && frames > 0) uiPerFrame->push_back(now - lastCpu);
        lastCpu = now;
        ++frames;
    });
    QElapsedTimer wall;
    wall.start();
    const double cpuBefore = processCpuSeconds();
    runFor(seconds * 1000);
    const double elapsed = double(wall.nsecsElapsed()) / 1e9;
    QObject::disconnect(counting);
    return Measure{100.0 * (processCpuSeconds() - cpuBefore) / elapsed, double(frames) / (elapsed * kVideoRate)};
}

// Moves the pointer to and fro over the middle of `area` every 40 ms, as a
// hand on the mouse does, through the display, so the app gets its moves as
// from a user, while it lives. The moves are made by a process of their own
// (this program with --move-pointer): warping the pointer is the hand's work,
// not the app's, and a round trip to the display for each would count in the
// app's figure.
class MovingPointer {
public:
    explicit MovingPointer(QWidget *area) {
        const QPoint centre = area->mapToGlobal(area->rect().center());
        m_mover.setProcessChannelMode(QProcess::ForwardedChannels);
        m_mover.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--move-pointer"), QString::number(centre.x()), QString::number(centre.y())});
        if (!m_mover.waitForStarted(10000)) throw std::runtime_error("the pointer could not be moved");
    }
    ~MovingPointer() {
        m_mover.kill();
        m_mover.waitForFinished(10000);
    }

private:
    QProcess m_mover;
};

// The mover's process: the pointer to and fro around (x, y) until it is
// ended.
int movePointer(const QStringList &arguments) {
    const QPoint centre(arguments.value(2).toInt(), arguments.value(3).toInt());
    QTimer timer;
    int step = 0;
    timer.setInterval(40);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        step = (step + 1) % 8;
        QCursor::setPos(centre + QPoint((step < 4 ? step : 8 - step) * 12 - 24, 0));
    });
    timer.start();
    return QCoreApplication::exec();
}

// The lesson from its start again, playing.
void restartLesson(CourseVideoPlayerScreen *player) {
    (void)player->player()->seek(std::chrono::milliseconds(0));
    if (!runUntil([&] { return player->player()->position() < std::chrono::seconds(1); }, 20000))
        throw std::runtime_error("the app did not go back to the start");
    player->player()->play();
}

// The app's player over its home, in rounds: in each, the lesson with the
// controls hidden and then while the pointer moves and they show, each
// followed by mpv's turn (`reference`, the app's player standing paused
// meanwhile), so that each of the app's figures has one of mpv's taken
// right after it, under the same load. `once` runs after the first round's
// first turn of mpv.
Playback playInApp(const QString &baseUrl, const QString &video, QSize size, const QString &folder,
                   const std::function<double()> &reference, const std::function<void()> &once) {
    const int seconds = playbackSeconds();
    Playback result;
    QCursor::setPos(kPointerAway);
    AppWindow app(baseUrl, folder, size);
    runFor(kSettleMs);
    TimerGaps gaps;
    gaps.start();
    runFor(kTimerIdleMs);
    const double idleGap = gaps.stop();

    auto pushed = app.navigator->push(QStringLiteral("/course_video_player"),
                                      CourseVideoPlayerArgs{video, std::nullopt});
    CourseVideoPlayerScreen *player = nullptr;
    if (!runUntil(
            [&] {
                player = app.navigator->findChild<CourseVideoPlayerScreen *>();
                return player != nullptr && player->ready() && player->player() != nullptr &&
                       player->player()->playing();
            },
            60000))
        throw std::runtime_error("the app did not play the video");

    std::vector<double> perFrame, hiddenCpu, shownCpu, mpvCpu, hiddenRatios, shownRatios;
    result.fpsRatio = result.controlsFpsRatio = 1e9;
    for (int round = 0; round < playbackRounds(); ++round) {
        if (round > 0) {
            restartLesson(player);
            // Paused, the controls stayed: a pass of the pointer over the
            // video, and they hide three seconds after it.
            QCursor::setPos(player->surface()->mapToGlobal(player->surface()->rect().center()));
            runFor(200);
            QCursor::setPos(kPointerAway);
        }
        // The controls hide three seconds after the start while it plays.
        runFor(kSettleMs + 1000);
        if (player->controls() != nullptr && player->controls()->shown())
            throw std::runtime_error("the controls did not hide");
        gaps.start();
        const Measure hidden = measurePlaying(player->surface(), seconds, &perFrame);
        const double playingGap = gaps.stop();
        if (round == 0) result.latenessRatio = idleGap > 0 ? playingGap / idleGap : 0;
        player->player()->pause();
        const double afterHidden = reference();
        if (round == 0) once();

        restartLesson(player);
        Measure shown;
        {
            MovingPointer pointer(player->surface());
            runFor(kSettleMs);
            if (player->controls() != nullptr && !player->controls()->shown())
                throw std::runtime_error("the moving pointer did not show the controls");
            shown = measurePlaying(player->surface(), seconds, nullptr);
        }
        QCursor::setPos(kPointerAway);
        player->player()->pause();
        const double afterShown = reference();

        hiddenCpu.push_back(hidden.cpu);
        shownCpu.push_back(shown.cpu);
        mpvCpu.push_back(afterHidden);
        mpvCpu.push_back(afterShown);
        hiddenRatios.push_back(hidden.cpu / afterHidden);
        shownRatios.push_back(shown.cpu / afterShown);
        // Every frame, in every round.
        result.fpsRatio = std::min(result.fpsRatio, hidden.fpsRatio);
        result.controlsFpsRatio = std::min(result.controlsFpsRatio, shown.fpsRatio);
    }
    result.uiMedianMs = percentile(perFrame, 0.5);
    result.uiP99Ms = percentile(perFrame, 0.99);
    result.appCpu = median(hiddenCpu);
    result.controlsCpu = median(shownCpu);
    result.mpvX11Cpu = median(mpvCpu);
    result.x11Ratio = median(hiddenRatios);
    result.controlsX11Ratio = median(shownRatios);

    // Back home: the viewer and its player go.
    app.navigator->pop();
    if (!runUntil([&] { return app.navigator->findChild<CourseVideoPlayerScreen *>() == nullptr; }, 20000))
        throw std::runtime_error("the viewer did not go");
    runFor(kSettleMs);
    result.residentAfter = residentNow();
    result.idleHomeCpu = processCpuOver(idleSeconds());
    return result;
}

// A fresh process of this program at the same home: its resident memory.
Resident freshResident(const QString &baseUrl, QSize size) {
    QProcess fresh;
    fresh.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    fresh.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--fresh-home"), baseUrl, QString::number(size.width()), QString::number(size.height())});
    if (!fresh.waitForFinished(120000) || fresh.exitCode() != 0)
        throw std::runtime_error("the fresh process did not report");
    const QStringList kb = QString::fromUtf8(fresh.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
    if (kb.size() != 2) throw std::runtime_error("the fresh process did not report its memory");
    return Resident{kb[0].toLong(), kb[1].toLong()};
}

// The demo backend runs in a process of its own (this program with
// --serve): a server inside the measured process would add its threads and
// the videos it keeps in memory to the app's figure after the viewer, and
// not to the fresh process's.
struct Backend {
    QProcess server;
    // The app's own files.
    QTemporaryDir dir;
    std::string baseUrl;
    std::string url1080;
    std::string url720;
};

std::unique_ptr<Backend> &backendSlot() {
    static std::unique_ptr<Backend> made;
    return made;
}

// The backend made once, on first use: its videos are made by ffmpeg there.
Backend &backend() {
    std::unique_ptr<Backend> &made = backendSlot();
    if (made) return *made;
    auto created = std::make_unique<Backend>();
    created->server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    created->server.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--serve")});
    while (!created->server.canReadLine())
        if (!created->server.waitForReadyRead(300000)) throw std::runtime_error("the backend process did not start");
    const QStringList urls = QString::fromUtf8(created->server.readLine()).trimmed().split(QLatin1Char(' '));
    if (urls.size() != 3) throw std::runtime_error("the backend process did not give its addresses");
    created->baseUrl = urls[0].toStdString();
    created->url1080 = urls[1].toStdString();
    created->url720 = urls[2].toStdString();
    made = std::move(created);
    return *made;
}

// Ends the backend process while the application still runs.
void endBackend() {
    std::unique_ptr<Backend> &made = backendSlot();
    if (!made) return;
    made->server.closeWriteChannel();
    if (!made->server.waitForFinished(10000)) made->server.kill();
    made.reset();
}

void serveVideo(norvelanta::fixture::Server &server, const std::filesystem::path &folder, const std::string &name) {
    QFile file(QString::fromStdString((folder / name).string()));
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read the video " + name);
    norvelanta::fixture::Reply reply = norvelanta::fixture::Reply::text(file.readAll().toStdString());
    reply.contentType = "video/mp4";
    server.reply("GET", "/bench/" + name, reply);
}

// The backend process: the demo backend's routes and its 1080p and 720p
// files on a loopback server; prints its addresses, then serves until its
// input closes.
int serveBackend() {
    QTemporaryDir dir;
    norvelanta::fixture::Server server;
    std::string error;
    const std::filesystem::path folder = dir.filePath(QStringLiteral("videos")).toStdString();
    if (!norvelanta::demo::prepareDemoVideos(folder, error)) {
        std::fprintf(stderr, "playback_bench: %s\n", error.c_str());
        return 1;
    }
    norvelanta::demo::registerAllRoutes(server);
    serveVideo(server, folder, "1080p.mp4");
    serveVideo(server, folder, "720p.mp4");
    std::printf("%s %s %s\n", server.baseUrl().c_str(), server.url("/bench/1080p.mp4").c_str(),
                server.url("/bench/720p.mp4").c_str());
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}

// One size, measured in a process of its own (this program with --measure):
// the memory after the viewer is that of a run that played one lesson, as
// the fresh process it is held against played none. Prints the size's lines
// and then the counters for the parent.
int measureSize(const QStringList &arguments) {
    const QSize size(arguments.value(2).toInt(), arguments.value(3).toInt());
    const QString baseUrl = arguments.value(4);
    const std::string url = arguments.value(5).toStdString();
    const QString folder = arguments.value(6);
    const int seconds = playbackSeconds();
    try {
        const Resident fresh = freshResident(baseUrl, size);
        double mpvGpu = 0;
        const Playback app = playInApp(
            baseUrl, QString::fromStdString(url), size, folder,
            [&] { return mpvPlaying(url, size, seconds, "x11"); },
            [&] { mpvGpu = mpvPlaying(url, size, seconds, "gpu"); });
        const double mpvX11 = app.mpvX11Cpu;
        const Resident &after = app.residentAfter;
        const double memoryRatio = fresh.total > 0 ? double(after.total) / double(fresh.total) : 0;
        const double dirtyRatio = fresh.dirty > 0 ? double(after.dirty) / double(fresh.dirty) : 0;
        std::printf("playback %dx%d: fps ratio %.2f, controls fps ratio %.2f, ui ms per frame median %.1f p99 "
                    "%.1f, timer lateness ratio %.1f, x11 ratio %.2f, controls x11 ratio %.2f, gpu ratio %.2f, "
                    "memory after viewer ratio %.2f, idle home cpu %.1f %%\n",
                    size.width(), size.height(), app.fpsRatio, app.controlsFpsRatio, app.uiMedianMs, app.uiP99Ms,
                    app.latenessRatio, app.x11Ratio, app.controlsX11Ratio, app.appCpu / mpvGpu, memoryRatio,
                    app.idleHomeCpu);
        std::printf("cpu %dx%d: app %.1f %%, with the controls %.1f %%, mpv x11 %.1f %% (of %zu), mpv gpu "
                    "%.1f %%\n",
                    size.width(), size.height(), app.appCpu, app.controlsCpu, mpvX11, 2 * std::size_t(playbackRounds()),
                    mpvGpu);
        const auto megabytes = [](long kb) { return double(kb) / 1024.0; };
        std::printf("memory after viewer %dx%d: Pss %.1f MB against %.1f MB fresh (ratio %.2f): clean file "
                    "pages %+.1f MB, the rest %+.1f MB (%.1f against %.1f, ratio %.2f)\n",
                    size.width(), size.height(), megabytes(after.total), megabytes(fresh.total), memoryRatio,
                    megabytes(after.clean() - fresh.clean()), megabytes(after.dirty - fresh.dirty),
                    megabytes(after.dirty), megabytes(fresh.dirty), dirtyRatio);
        std::printf("counters %f %f %f %f\n", app.fpsRatio, app.uiMedianMs, app.x11Ratio, app.controlsX11Ratio);
        std::fflush(stdout);
        return 0;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "playback_bench: %s\n", error.what());
        return 1;
    }
}

void BM_Playback(benchmark::State &state) {
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("DISPLAY is not set: run under xvfb-run");
        return;
    }
    const QSize size(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        try {
            Backend &demo = backend();
            // The lesson whose own size is nearest the window's.
            const std::string &url = size.width() >= 1920 ? demo.url1080 : demo.url720;
            QProcess measure;
            measure.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            measure.start(QCoreApplication::applicationFilePath(),
                          {QStringLiteral("--measure"), QString::number(size.width()), QString::number(size.height()),
                           QString::fromStdString(demo.baseUrl), QString::fromStdString(url), demo.dir.path()});
            if (!measure.waitForFinished(-1) || measure.exitStatus() != QProcess::NormalExit || measure.exitCode() != 0)
                throw std::runtime_error("the measure did not finish");
            for (const QByteArray &line : measure.readAllStandardOutput().split('\n')) {
                if (!line.startsWith("counters ")) {
                    if (!line.isEmpty()) std::printf("%s\n", line.constData());
                    continue;
                }
                const QList<QByteArray> values = line.mid(9).split(' ');
                if (values.size() != 4) throw std::runtime_error("the measure gave no counters");
                state.counters["fps_ratio"] = values[0].toDouble();
                state.counters["ui_ms_median"] = values[1].toDouble();
                state.counters["x11_ratio"] = values[2].toDouble();
                state.counters["controls_x11_ratio"] = values[3].toDouble();
            }
            std::fflush(stdout);
        } catch (const std::exception &error) {
            state.SkipWithError(error.what());
            break;
        }
    }
}

BENCHMARK(BM_Playback)->Args({1920, 1000})->Args({1280, 720})->Iterations(1)->Unit(benchmark::kSecond);

// The fresh process: the same home, never a viewer; its resident memory.
int freshHome(const QStringList &arguments) {
    QTemporaryDir dir;
    const QSize size(arguments.value(3).toInt(), arguments.value(4).toInt());
    AppWindow app(arguments.value(2), dir.path(), size);
    runFor(kSettleMs + kTimerIdleMs);
    const Resident resident = residentNow();
    std::printf("%ld %ld\n", resident.total, resident.dirty);
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    // As the host does, before any thread.
    host::setMemoryPolicy();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    // As the host does: the video player's numbers.
    std::setlocale(LC_NUMERIC, "C");
    AppTheme::apply(app);
    AppLocalizations::load(QStringLiteral("en"));
    if (argc > 1 && std::string(argv[1]) == "--fresh-home") return freshHome(app.arguments());
    if (argc > 1 && std::string(argv[1]) == "--serve") return serveBackend();
    if (argc > 1 && std::string(argv[1]) == "--move-pointer") return movePointer(app.arguments());
    if (argc > 1 && std::string(argv[1]) == "--measure") return measureSize(app.arguments());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    endBackend();
    return 0;
}
