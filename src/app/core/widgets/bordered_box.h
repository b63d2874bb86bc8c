#pragma once

#include <functional>

#include <QColor>
#include <QWidget>

// A rounded box with an outline around whatever is laid out in it, filled
// when given a fill; without an outline colour (or with a width of 0) only
// the fill shows. Given an onTap, a click anywhere on it (or Enter or Space
// while focused) runs it.
class BorderedBox final : public QWidget {
    Q_OBJECT

public:
    explicit BorderedBox(QWidget *parent = nullptr);

    void setBorder(const QColor &colour, qreal width);
    void setFill(const QColor &colour);
    void setRadius(qreal radius);
    void setOnTap(std::function<void()> onTap);
    // For a box round a field of its own: while the focus is inside it, the
    // outline is the brand colour and 2 wide, as a form field's is.
    void setMarksFocusWithin(bool marks);
    // Whether it shows that mark now.
    bool marksFocus() const;

    QColor borderColour() const { return m_border; }
    qreal borderWidth() const { return m_width; }
    // What a click does, for tests.
    void tap() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QColor m_border;
    QColor m_fill;
    qreal m_width = 1;
    qreal m_radius = 8;
    std::function<void()> m_onTap;
    QMetaObject::Connection m_focusWatch;
};
