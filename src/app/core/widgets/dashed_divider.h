#pragma once

#include <QColor>
#include <QList>
#include <QRectF>
#include <QWidget>

// A row of short dashes across the available width: as many whole dashes
// (with their gaps) as fit, the spare room shared out between them so the
// first dash starts at the left edge and the last ends at the right one.
class DashedDivider : public QWidget {
    Q_OBJECT

public:
    DashedDivider(qreal height, QColor color, qreal dashWidth, qreal dashSpace, QWidget *parent = nullptr);

    // The dashes for a width, left to right.
    QList<QRectF> dashRects(qreal width) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_height;
    QColor m_color;
    qreal m_dashWidth;
    qreal m_dashSpace;
};
