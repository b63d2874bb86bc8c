#pragma once

#include <QPointer>
#include <QWidget>

class Navigator;

// Holds a child and, when given one, an overlay filling the whole wrapper
// above it. While covered the child keeps its state but is disabled, so
// neither the mouse nor the keyboard (Tab, shortcuts) can reach anything in
// it; the overlay takes the focus.
class OverlayWrapper : public QWidget {
    Q_OBJECT

public:
    QWidget *child() const { return m_child; }
    QWidget *overlay() const { return m_overlay; }

protected:
    OverlayWrapper(QWidget *child, QWidget *parent);

    // Replaces the overlay (deleting the old one); nullptr uncovers the child.
    void setOverlay(QWidget *overlay);

    void resizeEvent(QResizeEvent *event) override;

private:
    static Navigator *navigatorIn(QWidget *child);

    QWidget *m_child;
    QPointer<QWidget> m_overlay;
    // What had the focus in the child when the overlay came.
    QPointer<QWidget> m_covered;
};
