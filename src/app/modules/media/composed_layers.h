#pragma once

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include "modules/media/frame_overlay.h"

// The widgets over a video that the frames carry themselves
// (kComposedOverVideo), kept as pictures and handed out as the FrameOverlay
// the render thread lays over every frame. So a frame repaints none of them.
//
// Drawing a picture costs a walk of the whole window, so a part of them that
// paints (it changed, or moves) is left to the window to paint as it does
// (the frames stay out of it, and the video under it stands meanwhile) until
// a few frames have come without it painting again: only then is its
// picture drawn. A position that changes once a second is drawn as a
// picture once a second. A part that draws its own picture
// (OverVideoPicture), such as a seek bar moving with every frame of a short
// video, is drawn afresh for each change while frames come, and the window
// paints it only when it repaints the video anyway.
class ComposedLayers final : public QObject {
public:
    // `changed` is called (later, once) after one of the layers changed.
    explicit ComposedLayers(std::function<void()> changed, QObject *parent = nullptr);
    ~ComposedLayers() override;

    // The overlay of `layers` (bottom first) over `view`, in its pixels at
    // `ratio`, and in `live` the parts of `view` (its coordinates) that the
    // window paints instead for now. Pictures are drawn only when `mayDraw`
    // (never inside a paint event). Null without layers.
    std::shared_ptr<const FrameOverlay> overlay(const std::vector<QWidget *> &layers, QWidget *view, qreal ratio,
                                                bool mayDraw, QRegion &live);
    // A new frame came: what has not painted for a few is drawn as a
    // picture again.
    void frameShown();
    // Frames have stopped coming: the parts that draw their own picture are
    // painted by the window again as they change, until the next frame.
    void framesStopped();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QWidget *widget);
    void unwatchAll();
    // The widget drawn as one picture that `widget` is part of.
    QWidget *pictureOf(QWidget *widget) const;
    QImage draw(QWidget *widget, qreal ratio);
    // `picture` of a part that draws its own, drawn again within `area`.
    static void redraw(const QWidget *widget, QImage &picture, const QRegion &area, qreal ratio);
    void forget(const QObject *part);
    void changedLater();
    // The parts that draw their own picture, told of it while their
    // picture is carried; let go, they are painted by the window again.
    void carry(QWidget *part);
    void letGo(const QObject *part);
    void letGoAll();

    std::function<void()> m_changed;
    QPointer<QWidget> m_view;
    std::vector<QPointer<QWidget>> m_layers;
    std::vector<QPointer<QWidget>> m_watched;
    std::vector<QPointer<QWidget>> m_carried;
    std::unordered_map<const QWidget *, QImage> m_pictures;
    // What changed of the pictures of parts that draw their own since they
    // were drawn (the parts' coordinates).
    std::unordered_map<const QWidget *, QRegion> m_changedParts;
    // The parts the window paints for now, and the frames since each last
    // painted.
    std::unordered_map<const QWidget *, int> m_live;
    std::shared_ptr<const FrameOverlay> m_overlay;
    QRegion m_liveRegion;
    // What the parts painted in the window's pass under way (window
    // coordinates).
    QRegion m_passPainted;
    qreal m_ratio = 0;
    bool m_stale = true;
    bool m_drawing = false;
    bool m_told = false;
    bool m_framesComing = false;
};
