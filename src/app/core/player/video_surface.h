#pragma once

#include <QPointer>
#include <QWidget>

#include "core/player/video_player.h"

// Draws a VideoPlayer's frames: the video contained in the widget, centred
// on black, through the media module's own widget inside it (raster, so the
// controls and the watermark over it are composed as any other widgets). It
// attaches to the player when made (the player loads files only from then
// on) and lets go before the widget or the player goes. Without the media
// module it says so instead.
class VideoSurface final : public QWidget {
    Q_OBJECT

public:
    explicit VideoSurface(VideoPlayer *player, QWidget *parent = nullptr);
    ~VideoSurface() override;

    VideoPlayer *player() const { return m_player; }
    // Whether this surface draws the player's frames.
    bool attached() const;
    // The module's widget the frames are drawn on; null without the module.
    QWidget *view() const { return m_view; }

signals:
    // After each new frame drawn.
    void frameDrawn();

private:
    QPointer<VideoPlayer> m_player;
    QPointer<QWidget> m_view;
    MediaModule *m_media = nullptr;
};
