#pragma once

#include <optional>

#include <QColor>
#include <QMargins>
#include <QPointF>
#include <QWidget>

// One shadow under a box.
struct BoxShadow {
    QColor color;
    QPointF offset;
    qreal blurRadius = 0;
    // Qt's drop shadow has no spread; a spread widens the blur instead.
    qreal spreadRadius = 0;
};

class ShadowUnderlay;

// A white box with rounded corners and a soft shadow around its child. The
// shadow lies in the box's parent, behind it (see ShadowUnderlay).
class SoftShadowContainer : public QWidget {
    Q_OBJECT

public:
    SoftShadowContainer(QWidget *child, std::optional<QMargins> padding = std::nullopt,
                        std::optional<qreal> borderRadius = std::nullopt,
                        std::optional<BoxShadow> boxShadow = std::nullopt, QWidget *parent = nullptr);

    // The shadow used when none is given: `effect` at a quarter alpha,
    // 8 px down, blur 20, spread 5.
    static BoxShadow defaultShadow();

    QWidget *child() const { return m_child; }
    const BoxShadow &shadow() const { return m_shadow; }
    qreal borderRadius() const { return m_radius; }
    ShadowUnderlay *underlay() const { return m_underlay; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_child;
    qreal m_radius;
    BoxShadow m_shadow;
    ShadowUnderlay *m_underlay;
};
