#pragma once

#include <optional>

#include <QColor>
#include <QWidget>

// A rounded track with a rounded bar over it, filled to `value` (clamped to
// 0..1). The bar grows from the start edge: the left one, the right one in a
// right-to-left layout.
// Without a width the track takes the width it is given.
class CustomProgressBar final : public QWidget {
    Q_OBJECT

public:
    CustomProgressBar(double value, qreal height, QColor backgroundColor, QColor progressColor, qreal borderRadius,
                      std::optional<qreal> width = std::nullopt, QWidget *parent = nullptr);

    double value() const { return m_value; }
    // The bar's rectangle as painted.
    QRectF filledRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    double m_value;
    qreal m_height;
    QColor m_background;
    QColor m_progress;
    qreal m_radius;
    std::optional<qreal> m_width;
};
