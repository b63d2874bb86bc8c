#pragma once

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include "modules/media/frame_overlay.h"

// The widgets over a video that the frames carry themselves
// (kComposedOverVideo), kept as pictures: each is drawn once and again only
// after it painted, moved or changed otherwise, and the whole is handed out
// as the FrameOverlay the render thread lays over every frame. So a frame
// repaints none of them, however many come, and they look as they paint.
class ComposedLayers final : public QObject {
public:
    // `changed` is called (later, once) after one of the layers changed.
    explicit ComposedLayers(std::function<void()> changed, QObject *parent = nullptr);

    // The overlay of `layers` (bottom first) over `view`, in its pixels at
    // `ratio`; the pictures that are out of date are drawn again when
    // `mayDraw` (never inside a paint event). Null when a picture it needs
    // is not there and may not be drawn.
    std::shared_ptr<const FrameOverlay> overlay(const std::vector<QWidget *> &layers, const QWidget *view,
                                                qreal ratio, bool mayDraw);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QWidget *widget);
    void unwatchAll();
    // The widget drawn as one picture that `widget` is part of.
    QWidget *pictureOf(QWidget *widget) const;
    bool picture(QWidget *widget, qreal ratio, bool mayDraw, QImage &image);
    void changedLater();

    std::function<void()> m_changed;
    std::vector<QPointer<QWidget>> m_layers;
    std::vector<QPointer<QWidget>> m_watched;
    std::unordered_map<const QWidget *, QImage> m_pictures;
    std::shared_ptr<const FrameOverlay> m_overlay;
    qreal m_ratio = 0;
    bool m_stale = true;
    bool m_drawing = false;
    bool m_told = false;
};
