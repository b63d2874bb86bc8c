#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include <QList>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include "core/player/custom_video_controls.h"
#include "core/widgets/screen_frame.h"
#include "state/subscription.h"

namespace state {
class Container;
}
class AspectRatioBox;
class FloatingWatermark;
class QAbstractButton;
class VideoPlayer;
class VideoSurface;

// One video on a black page of its own: the overlay controls over it, the
// signed-in learner's e-mail drifting across it, and a round back button.
// A stored (encrypted) file plays through the loopback stream server, a web
// address directly. While a source opens, and when it cannot be opened, a
// spinner stands in for the video.
class CourseVideoPlayerScreen final : public ScreenFrame {
    Q_OBJECT

public:
    using Qualities = QList<std::pair<QString, QString>>;

    static constexpr std::chrono::milliseconds kWatermarkInterval{10000};
    // While the video's size is unknown.
    static constexpr double kDefaultRatio = 16.0 / 9.0;

    CourseVideoPlayerScreen(state::Container &container, const QString &url,
                            const std::optional<Qualities> &qualities, QWidget *parent = nullptr);
    ~CourseVideoPlayerScreen() override;

    const QString &url() const { return m_url; }
    const std::optional<Qualities> &qualities() const { return m_qualities; }
    const QString &qualityLabel() const { return m_qualityLabel; }
    // Whether the current source is open (the video shows, not the spinner).
    bool ready() const { return m_ready; }
    // Whether a source is being opened; once it is not, ready() tells how it went.
    bool opening() const { return m_busy; }

    VideoPlayer *player() const { return m_player.get(); }
    VideoSurface *surface() const { return m_surface; }
    // Made afresh each time a source is open; null otherwise.
    CustomVideoControls *controls() const { return m_controls; }
    FloatingWatermark *watermark() const { return m_watermark; }
    AspectRatioBox *videoBox() const { return m_box; }
    QWidget *loadingView() const { return m_loading; }
    QAbstractButton *backButton() const { return m_back; }

    // Opens `source` (at `seekTo` when given) and plays it; the spinner shows
    // until it is open, and stays when it cannot be.
    QCoro::Task<void> initController(QString source, std::optional<std::chrono::milliseconds> seekTo = std::nullopt);
    // Switches to the quality `label` at `url`, resuming where the video is.
    QCoro::Task<void> onQualityChanged(QString label, QString url);

signals:
    void readyChanged(bool ready);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setReady(bool ready);
    void buildControls();
    void updateRatio();
    void placeBackButton();

    state::Container &m_container;
    QString m_url;
    std::optional<Qualities> m_qualities;
    QString m_qualityLabel;
    bool m_ready = false;
    // Each open counts; an older one that wakes up late gives way.
    std::uint64_t m_opening = 0;
    bool m_busy = false;

    std::unique_ptr<VideoPlayer> m_player;
    VideoSurface *m_surface = nullptr;
    QWidget *m_videoLayer = nullptr;
    QPointer<CustomVideoControls> m_controls;
    FloatingWatermark *m_watermark = nullptr;
    AspectRatioBox *m_box = nullptr;
    QWidget *m_loading = nullptr;
    QAbstractButton *m_back = nullptr;
    state::Subscription m_email;
};
