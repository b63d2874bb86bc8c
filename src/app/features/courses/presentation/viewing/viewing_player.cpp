/*
 * Puts the app's VideoPlayer behind the ViewingPlayer interface the viewing screen uses, and
 * provides the factory the screen reads to make one. Each query and command is handed straight to
 * the owned VideoPlayer, and its change signals are connected signal to signal, so they come out
 * of the wrapper itself. The provider reads the downloads folder and the app's modules when its
 * function runs. Every player the returned factory makes gets a copy of those options.
 */
#include "features/courses/presentation/viewing/viewing_player.h"

#include "core/player/video_player.h"
#include "core/player/video_surface.h"
#include "core/modules/module_loader.h"
#include "core/services/downloads_folder.h"

namespace {

// libmpv's player as the viewing screen sees it; its change signals pass
// straight through.
class LibmpvViewingPlayer final : public ViewingPlayer {
public:
    // The VideoPlayer is owned here, so it lives exactly as long as the wrapper. Signal-to-signal
    // connections re-emit each change with its arguments unchanged, so listeners connect to the
    // wrapper alone.
    explicit LibmpvViewingPlayer(VideoPlayerOptions options) : m_player(std::make_unique<VideoPlayer>(options)) {
        connect(m_player.get(), &PlaybackControl::positionChanged, this, &PlaybackControl::positionChanged);
        connect(m_player.get(), &PlaybackControl::lengthChanged, this, &PlaybackControl::lengthChanged);
        connect(m_player.get(), &PlaybackControl::playingChanged, this, &PlaybackControl::playingChanged);
        connect(m_player.get(), &PlaybackControl::bufferingChanged, this, &PlaybackControl::bufferingChanged);
        connect(m_player.get(), &PlaybackControl::completedChanged, this, &PlaybackControl::completedChanged);
        connect(m_player.get(), &PlaybackControl::rateChanged, this, &PlaybackControl::rateChanged);
        // videoSizeChanged belongs to VideoPlayer rather than PlaybackControl, and it feeds
        // ViewingPlayer's signal of the same name.
        connect(m_player.get(), &VideoPlayer::videoSizeChanged, this, &ViewingPlayer::videoSizeChanged);
    }
    // The disconnect runs in the body, and m_player is destroyed only after the body returns, so
    // the player is cut off before it starts going away.
    ~LibmpvViewingPlayer() override {
        // Nothing it reports while it winds down reaches a half-gone owner.
        m_player->disconnect(this);
    }

    std::chrono::milliseconds position() const override { return m_player->position(); }
    std::chrono::milliseconds length() const override { return m_player->length(); }
    bool playing() const override { return m_player->playing(); }
    bool buffering() const override { return m_player->buffering(); }
    bool completed() const override { return m_player->completed(); }
    double rate() const override { return m_player->rate(); }
    void play() override { m_player->play(); }
    void pause() override { m_player->pause(); }
    QCoro::Task<bool> seek(std::chrono::milliseconds position) override { return m_player->seek(position); }
    QCoro::Task<bool> setRate(double rate) override { return m_player->setRate(rate); }
    void setVolume(int level) override { m_player->setVolume(level); }
    void setMuted(bool muted) override { m_player->setMuted(muted); }

    QCoro::Task<bool> open(QString source, std::optional<std::chrono::milliseconds> start) override {
        return m_player->open(std::move(source), start);
    }
    QSize videoSize() const override { return m_player->videoSize(); }
    // The surface is handed the player it draws from. The caller takes ownership of the widget.
    QWidget *createSurface() override { return new VideoSurface(m_player.get()); }
    VideoPlayer *videoPlayer() override { return m_player.get(); }
    // Any non-empty module error counts as a missing module.
    bool moduleMissing() const override { return !m_player->moduleError().isEmpty(); }

private:
    std::unique_ptr<VideoPlayer> m_player;
};

} // namespace

// The lambda captures the options by value. Each call then makes a fresh player with the same
// folder and modules.
const state::Provider<ViewingPlayerFactory> viewingPlayerFactoryProvider([](state::Ref ref) -> ViewingPlayerFactory {
    VideoPlayerOptions options;
    options.downloadsFolder = ref.read(downloadsFolderProvider);
    options.modules = ref.read(appModulesProvider);
    return [options] { return std::make_unique<LibmpvViewingPlayer>(options); };
});
