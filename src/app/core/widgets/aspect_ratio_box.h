#pragma once

#include <QPointer>
#include <QWidget>

// Holds one child at the largest size of a given width-to-height ratio that
// fits, centred; the rest of the box is left to its background.
class AspectRatioBox final : public QWidget {
    Q_OBJECT

public:
    explicit AspectRatioBox(QWidget *child, double ratio, QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }
    double ratio() const { return m_ratio; }
    // A ratio that is not positive and finite is ignored.
    void setRatio(double ratio);

    // The child's place in a box of `size`.
    static QRect fitted(QSize size, double ratio);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    QPointer<QWidget> m_child;
    double m_ratio;
};
