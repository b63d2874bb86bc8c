#pragma once

#include <QPointer>
#include <QWidget>

// The keyboard's share of the navigator's pages: a mark round the widget
// the keyboard moved the focus to (Tab, Shift+Tab, a shortcut), none when a
// click did, and Enter presses a focused button as Space does.
//
// The mark is a child of the focused widget, drawn over it inside its edge,
// so it scrolls, clips and goes with it; it takes no clicks. Text fields
// show their own focused border instead.
class KeyboardFocus : public QObject {
    Q_OBJECT

public:
    // Watches the widgets inside `scope`.
    explicit KeyboardFocus(QWidget *scope);
    ~KeyboardFocus() override;

    // The widget that carries the mark, or nullptr.
    QWidget *markedWidget() const;
    QWidget *mark() const { return m_mark; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void markWidget(QWidget *widget);
    void unmark();
    bool inScope(const QObject *object) const;

    QPointer<QWidget> m_scope;
    QPointer<QWidget> m_mark;
};
