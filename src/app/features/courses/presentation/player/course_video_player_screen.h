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

#include "core/player/playback_session.h"
#include "core/widgets/screen_frame.h"

namespace state {
class Container;
}
class AspectRatioBox;
class FloatingWatermark;
class QAbstractButton;
class VideoErrorView;
class VideoPlayer;
class VideoSurface;

// One video on a black page of its own: the overlay controls over it, the
// signed-in learner's e-mail drifting across it, and a round back button at
// the top of the reading direction's start (top right in Arabic).
// A stored (encrypted) file plays through the loopback stream server, a web
// address directly. While a source opens a spinner stands in for the video;
// a source that cannot be opened shows why, with Retry (and, for a stored
// lesson that cannot be read, the way to delete it and download it again;
// without the media module, that it is missing). Full screen is the
// window's, back to its former state on leaving. Under a page pushed over it
// (not a sheet of its own) the video pauses and leaves full screen; it plays
// on when it shows again if it was playing.
class CourseVideoPlayerScreen final : public ScreenFrame {
    Q_OBJECT

public:
    using Qualities = QList<std::pair<QString, QString>>;

    CourseVideoPlayerScreen(state::Container &container, const QString &url,
                            const std::optional<Qualities> &qualities, QWidget *parent = nullptr);
    ~CourseVideoPlayerScreen() override;

    const QString &url() const { return m_url; }
    const std::optional<Qualities> &qualities() const { return m_qualities; }
    QString qualityLabel() const { return m_session->qualityLabel(); }
    // Whether the current source is open (the video shows, not the spinner).
    bool ready() const { return m_session->ready(); }
    // Whether a source is being opened; once it is not, ready() tells how it went.
    bool opening() const { return m_session->opening(); }
    // How the latest source failed to open; absent while it opens or once open.
    const std::optional<LessonSourceOutcome> &failure() const { return m_session->failure(); }

    PlaybackSession *session() const { return m_session.get(); }
    VideoPlayer *player() const { return m_session->player(); }
    VideoSurface *surface() const { return m_session->surface(); }
    // Made afresh each time a source is open; null otherwise.
    CustomVideoControls *controls() const { return m_session->controls(); }
    FloatingWatermark *watermark() const { return m_session->video().watermark(); }
    AspectRatioBox *videoBox() const { return m_session->video().box(); }
    // The black layer in place of the video: the spinner or the error view.
    QWidget *loadingView() const { return m_loading; }
    QWidget *spinner() const { return m_spinner; }
    VideoErrorView *errorView() const { return m_error; }
    QAbstractButton *backButton() const { return m_back; }
    bool fullScreen() const { return m_session->fullScreen(); }

    // Opens `source` (at `seekTo` when given) and plays it; the spinner shows
    // until it is open, the error view when it cannot be.
    QCoro::Task<void> initController(QString source, std::optional<std::chrono::milliseconds> seekTo = std::nullopt);
    // Switches to the quality `label` at `url`, resuming where the video is.
    QCoro::Task<void> onQualityChanged(QString label, QString url);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showState();
    void showFailure(LessonSourceOutcome outcome);
    void placeBackButton();

    state::Container &m_container;
    QString m_url;
    std::optional<Qualities> m_qualities;
    std::unique_ptr<PlaybackSession> m_session;
    QWidget *m_loading = nullptr;
    QWidget *m_spinner = nullptr;
    VideoErrorView *m_error = nullptr;
    QAbstractButton *m_back = nullptr;
};
