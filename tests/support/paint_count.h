#pragma once

#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QWidget>

namespace norvelanta::test {

// Counts the paints of the widgets it is set on as an event filter, and
// those of a whole one.
class PaintCount final : public QObject {
public:
    int paints = 0;
    int whole = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::Paint) return false;
        ++paints;
        if (const auto *widget = qobject_cast<const QWidget *>(watched);
            widget != nullptr && static_cast<QPaintEvent *>(event)->rect() == widget->rect())
            ++whole;
        return false;
    }
};

} // namespace norvelanta::test
