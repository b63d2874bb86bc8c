#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

// A square spinner whose drawing follows one looping cycle. It animates only
// while visible, so hidden pages and closed dialogs cost nothing.
class Spinner : public QWidget {
    Q_OBJECT

public:
    QColor color() const { return m_color; }
    int cycleMs() const { return m_cycleMs; }
    bool isAnimating() const;
    // Where the cycle is, from 0 to 1.
    qreal progress() const;

    QSize sizeHint() const override { return QSize(m_size, m_size); }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    Spinner(int size, QColor color, int cycleMs, QWidget *parent);
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

    int m_size;

private:
    QColor m_color;
    int m_cycleMs;
    QVariantAnimation *m_animation;
};

// Twelve dots on a circle, fading in and out one after another.
class FadingCircleSpinner final : public Spinner {
    Q_OBJECT

public:
    FadingCircleSpinner(int size, QColor color, int cycleMs, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// An arc of a ring turning once per cycle while it grows and shrinks.
class RingSpinner final : public Spinner {
    Q_OBJECT

public:
    RingSpinner(int size, QColor color, qreal lineWidth, int cycleMs, QWidget *parent = nullptr);

    qreal lineWidth() const { return m_lineWidth; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_lineWidth;
};
