// Plays its first argument in a window, with libmpv as the app has it, and
// closes the window when a line comes on its input; then leaves its event
// loop as the host does, and returns from main once what was posted for the
// next turn has had that turn. A "stall://" address is a stream whose first
// read never returns and that libmpv cannot cancel, as a read stuck in the
// system.

#include <chrono>
#include <clocale>
#include <thread>
#include <cstdio>

#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <QVBoxLayout>
#include <QWidget>

#include <mpv/stream_cb.h>

#include "modules/media/mpv_video_engine.h"
#include "modules/media/mpv_video_view.h"

namespace {

class NoEvents final : public VideoEngineEvents {
public:
    void positionChanged(std::chrono::milliseconds) override {}
    void lengthChanged(std::chrono::milliseconds) override {}
    void playingChanged(bool) override {}
    void bufferingChanged(bool) override {}
    void completedChanged(bool) override {}
    void videoSizeChanged(QSize) override {}
    void rateChanged(double) override {}
};

int64_t neverRead(void *, char *, uint64_t) {
    for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}

void closeStream(void *) {}

// No cancel_fn: libmpv has no way to end the read.
int openStalled(void *, char *, mpv_stream_cb_info *info) {
    info->cookie = nullptr;
    info->read_fn = &neverRead;
    info->seek_fn = nullptr;
    info->size_fn = nullptr;
    info->close_fn = &closeStream;
    info->cancel_fn = nullptr;
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    QApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    if (argc < 2) return 2;
    NoEvents events;
    VideoEngineSettings settings;
    settings.audio = false;
    auto *window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    auto *engine = new MpvVideoEngine(settings, events);
    engine->setParent(window);
    if (engine->handle() != nullptr) mpv_stream_cb_add_ro(engine->handle(), "stall", nullptr, &openStalled);
    auto *layout = new QVBoxLayout(window);
    layout->addWidget(new MpvVideoView(engine, {}, window));
    window->resize(320, 180);
    window->show();
    auto opened = engine->open(QString::fromLocal8Bit(argv[1]), std::nullopt);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, window, [window, &input] {
        input.setEnabled(false);
        window->close();
    });
    std::puts("playing");
    std::fflush(stdout);
    const int code = application.exec();
    // The open's waiter, resumed on a turn after the player went, gets that
    // turn (it waits for nothing): what the leak checker sees at exit is then
    // only what nothing would ever free.
    for (int turn = 0; turn < 4; ++turn) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return code;
}
