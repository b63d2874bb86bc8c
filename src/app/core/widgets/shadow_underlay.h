#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

#include "core/widgets/soft_shadow_container.h"

// The soft shadow under a box, painted by a widget of its own that lies
// behind the box in the box's parent, as large as the box with its shadow
// and clipped as the parent clips. A graphics effect would draw the same,
// but an effect renders its widget apart on every paint and Qt walks the
// whole window's widgets for each such render: in a list of shadowed rows
// that held the window for a tenth of a second at every frame of a scroll.
//
// The underlay follows the box (its moves, size, visibility and parent) and
// takes neither clicks nor the focus. The shadow is a blurred rounded
// rectangle made once, cut in nine parts whose edges stretch along the box.
class ShadowUnderlay final : public QWidget {
    Q_OBJECT

public:
    // Lives as long as `box`, whichever parent that has.
    ShadowUnderlay(QWidget *box, BoxShadow shadow, qreal radius);

    QWidget *box() const { return m_box; }
    // How far the shadow reaches past the box's edges, offset left out.
    int reach() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void follow();
    void place();
    const QImage &patch();

    QPointer<QWidget> m_box;
    BoxShadow m_shadow;
    qreal m_radius;
    QImage m_patch;
};
