#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

// A placeholder box that shimmers while content loads: a white box with
// rounded corners seen through a light grey band sweeping from left to
// right (right to left in a right-to-left layout) every two seconds.
class ShimmerWidget : public QWidget {
    Q_OBJECT

public:
    ShimmerWidget(qreal width, qreal height, QWidget *parent = nullptr);

    static QColor baseColor() { return QColor::fromRgba(0x33DBDBDB); }
    static QColor highlightColor() { return QColor::fromRgba(0xFFDBDBDB); }
    static constexpr int sweepMs = 2000;
    static constexpr qreal cornerRadius = 8;

    // Where the band is in its sweep, 0 to 1.
    qreal phase() const { return m_phase; }
    void setPhase(qreal phase);
    bool animating() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QSizeF m_size;
    qreal m_phase = 0;
    QVariantAnimation *m_sweep;
};
