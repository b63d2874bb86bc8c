#pragma once

#include <QMargins>
#include <QObject>

class QLayout;
class QWidget;

// A layout's margins given by reading side: `margins.left()` is the room at
// the start, `margins.right()` the room at the end. Qt keeps a layout's
// margins where they are written whatever the direction, so a margin at the
// end of an English row would sit at the start of the Arabic one; this swaps
// them while the layout's widget is right to left, and again whenever its
// direction changes. The layout must already belong to a widget.
class MirroredMargins final : public QObject {
    Q_OBJECT

public:
    static void apply(QLayout *layout, QMargins startTopEndBottom);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    MirroredMargins(QLayout *layout, QWidget *widget, QMargins margins);
    void place();

    QLayout *m_layout;
    QWidget *m_widget;
    QMargins m_margins;
};
