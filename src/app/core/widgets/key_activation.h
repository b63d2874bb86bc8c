#pragma once

#include <functional>

#include <QObject>

class QWidget;

// Makes a plain clickable widget (a row, a card, a tile header) reachable
// with Tab and activated with Enter or Space as a click does, the way a
// button is. The navigator's focus mark shows on it when the keyboard moved
// the focus there. The video screens' Space (play and pause) gives way to a
// focused row.
class KeyActivation final : public QObject {
    Q_OBJECT

public:
    // `activate` runs on the key; the widget takes the focus by Tab only,
    // so a click on it leaves the focus where it was.
    static KeyActivation *attach(QWidget *widget, std::function<void()> activate);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    KeyActivation(QWidget *widget, std::function<void()> activate);

    QWidget *m_widget;
    std::function<void()> m_activate;
};
