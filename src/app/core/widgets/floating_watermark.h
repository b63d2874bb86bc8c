#pragma once

#include <chrono>
#include <memory>
#include <random>

#include <QDateTime>
#include <QEasingCurve>
#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include "state/clock.h"
#include "state/container.h"

// A faint line of text over `child` that jumps to a new random place every
// `interval`, gliding there over two seconds. It never takes the pointer or
// the keyboard: everything under it stays usable. Time comes from the
// container's clock, so tests drive it with a fake one.
class FloatingWatermark final : public QWidget {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds glideDuration{2000};
    // The text is not measured: each character counts as this wide, and the
    // line as this high, when choosing where it may stand.
    static constexpr qreal characterWidth = 8;
    static constexpr qreal lineHeight = 30;

    FloatingWatermark(state::Container &container, const QString &text, QWidget *child,
                      std::chrono::milliseconds interval, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    QWidget *child() const { return m_child; }
    // The drawn line; transparent for input.
    QWidget *mark() const { return m_mark; }
    // Where the line is headed (and stands once a glide is over).
    QPointF position() const { return m_target; }
    // Where the line stands now, part way along a glide.
    QPointF currentPosition() const { return m_current; }
    bool placed() const { return m_placed; }
    bool gliding() const { return m_glideTimer.active(); }

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void tick();
    void choosePosition(bool glide);
    void stepGlide();
    void moveMark(const QPointF &topLeft);

    std::shared_ptr<state::Clock> m_clock;
    QString m_text;
    QPointer<QWidget> m_child;
    QWidget *m_mark;
    std::mt19937 m_random;
    std::uniform_real_distribution<qreal> m_unit{0.0, 1.0};
    bool m_placed = false;
    QPointF m_target;
    QPointF m_current;
    QPointF m_glideFrom;
    QDateTime m_glideStart;
    QEasingCurve m_curve;
    state::ClockTimer m_tickTimer;
    state::ClockTimer m_glideTimer;
};
