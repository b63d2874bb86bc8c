#pragma once

#include <functional>
#include <utility>

class QPainter;
class QRect;

// A part of a widget the frames carry (kComposedOverVideo) that can draw its
// own picture at any time, without the window: the frames then carry it as
// it changes, drawn afresh for each change, and the window does not paint
// it for one. A seek bar whose handle moves with nearly every frame of a
// short lesson is one: drawn this way, a frame costs no pass of the window's
// painting over the video.
class OverVideoPicture {
public:
    OverVideoPicture() = default;
    OverVideoPicture(const OverVideoPicture &) = delete;
    OverVideoPicture &operator=(const OverVideoPicture &) = delete;
    virtual ~OverVideoPicture() = default;

    // What its paint event paints, from (0, 0) of `painter`, over nothing.
    virtual void drawPicture(QPainter &painter) const = 0;

    // Set by what carries the picture, for as long as it does; `changed`
    // answers false when it cannot take a change (frames have stopped, or
    // it has gone). Empty: the window paints the widget as any other.
    void setCarried(std::function<bool(const QRect &)> changed) { m_changed = std::move(changed); }

protected:
    // A change of the picture within `area` (the widget's coordinates):
    // true when the carrier took it (it draws that part again for the next
    // frame), false when the widget is to be repainted as usual.
    bool tellPictureChanged(const QRect &area) const { return m_changed && m_changed(area); }

private:
    std::function<bool(const QRect &)> m_changed;
};
