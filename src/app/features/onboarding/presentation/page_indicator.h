#pragma once

#include <QColor>
#include <QWidget>

// Expanding dots: one per page, the current one stretched and in the active
// colour, following the page view's offset as it moves. A tap on a dot asks
// for its page.
class PageIndicator : public QWidget {
    Q_OBJECT

public:
    static constexpr int kDotSize = 6;
    static constexpr int kSpacing = 6;
    static constexpr int kExpansion = 9;

    PageIndicator(int count, QColor active, QColor inactive, QWidget *parent = nullptr);

    void setOffset(double offset);
    int count() const { return m_count; }
    // Where dot `index` is drawn now.
    QRectF dotRect(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void dotTapped(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    double dotWidth(int index) const;

    int m_count;
    QColor m_active;
    QColor m_inactive;
    double m_offset = 0;
};
