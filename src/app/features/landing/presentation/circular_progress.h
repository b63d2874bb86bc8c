/*
 * A square indefinite progress widget whose size hint is its diameter; it keeps a colour, the
 * arc's current angle and an animation, and overrides painting and the show and hide events.
 */
#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

// A turning arc: the indefinite progress indicator.
class CircularProgress : public QWidget {
    Q_OBJECT

public:
    explicit CircularProgress(QColor color, int diameter = 36, QWidget *parent = nullptr);

    QSize sizeHint() const override { return {m_diameter, m_diameter}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QColor m_color;
    int m_diameter;
    qreal m_angle = 0;
    QVariantAnimation *m_turn;
};
