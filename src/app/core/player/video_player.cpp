/*
 * Wraps a video engine from the media module behind PlaybackControl. The constructor finds the
 * module, given directly or through a module loader, and asks it for an engine wired to an Events
 * object that re-emits the engine's reports as Qt signals. Without a module the player keeps the
 * loader's error and every call falls back: commands do nothing, tasks resolve false, and queries
 * return zero, false, an empty size or rate 1. open also refuses any source playableSource
 * rejects, stopping the engine.
 */
#include "core/player/video_player.h"

#include <utility>

#include "core/modules/media_module.h"
#include "core/modules/module_loader.h"
#include "core/services/downloads_folder.h"
#include "core/utils/logger.h"

// The module's reports, passed on as this player's signals.
struct VideoPlayer::Events final : VideoEngineEvents {
    explicit Events(VideoPlayer *owner) : player(owner) {}

    void positionChanged(std::chrono::milliseconds position) override { emit player->positionChanged(position); }
    void lengthChanged(std::chrono::milliseconds length) override { emit player->lengthChanged(length); }
    void playingChanged(bool playing) override { emit player->playingChanged(playing); }
    void bufferingChanged(bool buffering) override { emit player->bufferingChanged(buffering); }
    void completedChanged(bool completed) override { emit player->completedChanged(completed); }
    void videoSizeChanged(QSize size) override { emit player->videoSizeChanged(size); }
    void rateChanged(double rate) override { emit player->rateChanged(rate); }

    VideoPlayer *player;
};

namespace {

// A ready task yielding false, used wherever there is no engine or the source is refused.
QCoro::Task<bool> refused() {
    co_return false;
}

} // namespace

VideoPlayer::VideoPlayer(VideoPlayerOptions options, QObject *parent)
    : PlaybackControl(parent), m_options(std::move(options)), m_events(std::make_unique<Events>(this)) {
    // A default loader is made only when neither is given; a media module passed in wins over a
    // loader passed in.
    if (m_options.media == nullptr && m_options.modules == nullptr)
        m_options.modules = std::make_shared<ModuleLoader>(ModuleLoader::imageFolder());
    m_media = m_options.media != nullptr ? m_options.media : m_options.modules->media();
    if (m_media == nullptr) {
        // m_engine stays null, so isValid is false and every method takes its fallback.
        m_moduleError = m_options.modules->errorString(ModuleLoader::Module::media);
        return;
    }
    VideoEngineSettings settings;
    settings.surface = m_options.videoOutput == VideoPlayerOptions::VideoOutput::Surface;
    settings.audio = m_options.audio;
    m_engine = m_media->createEngine(settings, *m_events);
}

VideoPlayer::~VideoPlayer() {
    // closing is emitted while the engine still exists, so listeners can still query the player.
    emit closing();
    // Resetting here ends the engine before the Events object, whatever order the members are
    // declared in.
    m_engine.reset();
}

bool VideoPlayer::isValid() const {
    return m_engine != nullptr && m_engine->isValid();
}

QCoro::Task<bool> VideoPlayer::open(QString source, std::optional<std::chrono::milliseconds> start) {
    if (m_engine == nullptr) return refused();
    // The engine only ever opens what playableSource returns for this source and the downloads
    // folder.
    const std::optional<QString> playable = playableSource(source, m_options.downloadsFolder);
    if (!playable) {
        Logger::e(QStringLiteral("VideoPlayer: refused a source that is neither a web address nor a download"));
        m_engine->stop();
        return refused();
    }
    return m_engine->open(*playable, start);
}

void VideoPlayer::play() {
    if (m_engine != nullptr) m_engine->play();
}

void VideoPlayer::pause() {
    if (m_engine != nullptr) m_engine->pause();
}

QCoro::Task<bool> VideoPlayer::seek(std::chrono::milliseconds position) {
    return m_engine != nullptr ? m_engine->seek(position) : refused();
}

QCoro::Task<bool> VideoPlayer::setRate(double rate) {
    return m_engine != nullptr ? m_engine->setRate(rate) : refused();
}

void VideoPlayer::setVolume(int level) {
    if (m_engine != nullptr) m_engine->setVolume(level);
}

void VideoPlayer::setMuted(bool muted) {
    if (m_engine != nullptr) m_engine->setMuted(muted);
}

std::chrono::milliseconds VideoPlayer::position() const {
    return m_engine != nullptr ? m_engine->position() : std::chrono::milliseconds(0);
}

std::chrono::milliseconds VideoPlayer::length() const {
    return m_engine != nullptr ? m_engine->length() : std::chrono::milliseconds(0);
}

bool VideoPlayer::playing() const {
    return m_engine != nullptr && m_engine->playing();
}

bool VideoPlayer::buffering() const {
    return m_engine != nullptr && m_engine->buffering();
}

bool VideoPlayer::completed() const {
    return m_engine != nullptr && m_engine->completed();
}

QSize VideoPlayer::videoSize() const {
    return m_engine != nullptr ? m_engine->videoSize() : QSize();
}

double VideoPlayer::rate() const {
    return m_engine != nullptr ? m_engine->rate() : 1.0;
}

bool VideoPlayer::rendererAttached() const {
    return m_engine != nullptr && m_engine->surfaceAttached();
}

// Default options for the screens: the downloads folder and the app's module loader come from
// their providers, and media is left null so the loader supplies it.
const state::Provider<VideoPlayerOptions> videoPlayerOptionsProvider([](state::Ref ref) {
    VideoPlayerOptions options;
    options.downloadsFolder = ref.read(downloadsFolderProvider);
    options.modules = ref.read(appModulesProvider);
    return options;
});
