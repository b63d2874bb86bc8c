#pragma once

#include <functional>

#include <QAbstractButton>

// A widget whose whole area is one button: a row, a card, a tile header.
// Its children draw it; the button gives the click (the left button, and
// Space or Enter when the keyboard's focus is on it), the clicked signal and
// the role assistive technology reads, named by the labels it shows.
//
// The focus comes by Tab only, so a click leaves the focus where it was.
// Without an action the area is inert: no focus, no clicks (they go to the
// widget below), no button to assistive technology; its children keep their
// own.
class TapArea : public QAbstractButton {
    Q_OBJECT

public:
    explicit TapArea(std::function<void()> onTap = {}, QWidget *parent = nullptr);

    void setOnTap(std::function<void()> onTap);
    bool tappable() const { return static_cast<bool>(m_onTap); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    std::function<void()> m_onTap;
};
