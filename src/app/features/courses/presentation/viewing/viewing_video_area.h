#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include <QPointer>
#include <QString>
#include <QWidget>

#include "core/player/lesson_source_opener.h"
#include "core/player/watermarked_video.h"

namespace state {
class Container;
}
class AppImage;
class AspectRatioBox;
class CustomVideoControls;
class FloatingWatermark;
class VideoErrorView;

// The video area of the course viewing screen. Once a source is open: the
// video (its own shape, 16:9 while unknown) with the overlay controls over
// it, under the learner's drifting e-mail. Until then, and when a source
// cannot be opened: the course cover dimmed on black, with a spinner while
// something is being prepared, or why the source cannot be opened.
//
// The video is the screen's PlaybackSession's; it stays in place under the
// cover the whole time: the player loads a file only once a surface has
// attached to it.
class ViewingVideoArea final : public QWidget {
    Q_OBJECT

public:
    // The black laid over the cover.
    static constexpr double kCoverDim = 0.4;

    ViewingVideoArea(state::Container &container, const WatermarkedVideo &video, QWidget *parent = nullptr);

    // The video (with the controls the session put over it), or the cover.
    void showVideo();
    void showCover();
    bool videoShown() const { return m_videoShown; }

    // The cover's image address; absent while the course is not loaded.
    void setCover(const std::optional<QString> &url);
    void setSpinning(bool spinning);
    // Over the cover, in place of the spinner: see VideoErrorView.
    void showFailure(LessonSourceOutcome outcome, std::function<void()> onRetry, std::function<void()> onDelete);
    void clearFailure();

    QWidget *surface() const { return m_video.surface(); }
    // Made afresh each time the video shows; null otherwise.
    CustomVideoControls *controls() const { return m_video.controls(); }
    FloatingWatermark *watermark() const { return m_video.watermark(); }
    AspectRatioBox *videoBox() const { return m_video.box(); }
    QWidget *coverLayer() const { return m_coverLayer; }
    // Null while the course is not loaded.
    AppImage *coverImage() const { return m_coverImage; }
    QWidget *spinner() const { return m_spinner; }
    VideoErrorView *errorView() const { return m_error; }

private:
    state::Container &m_container;
    const WatermarkedVideo &m_video;
    bool m_videoShown = false;
    std::optional<QString> m_coverUrl;

    QWidget *m_coverLayer = nullptr;
    QWidget *m_coverHolder = nullptr;
    AppImage *m_coverImage = nullptr;
    QWidget *m_spinner = nullptr;
    VideoErrorView *m_error = nullptr;
};
