#pragma once

#include <QOpenGLWidget>
#include <QPointer>

#include "core/player/video_player.h"

// Draws a VideoPlayer's frames: the video contained in the widget, centred
// on black. It attaches the player's renderer once its GL context exists
// (the player loads files only from then on, so the surface must be shown
// for an open to complete) and frees it, with that context current, before
// the context, the widget or the player goes. Moved to another top-level
// window it gets a new context: the file playing then loses its video, and
// the next open has it again.
class VideoSurface final : public QOpenGLWidget {
    Q_OBJECT

public:
    explicit VideoSurface(VideoPlayer *player, QWidget *parent = nullptr);
    ~VideoSurface() override;

    VideoPlayer *player() const { return m_player; }
    // Whether this surface's renderer is attached to the player.
    bool attached() const;

signals:
    // After each frame drawn through the player.
    void frameDrawn();

protected:
    void initializeGL() override;
    void paintGL() override;

private:
    void detach();

    QPointer<VideoPlayer> m_player;
    bool m_ownsRenderer = false;
};
