#pragma once

#include <QPointer>
#include <QWidget>

class QFocusEvent;

// The keyboard's share of the navigator's pages: a mark round the widget
// the keyboard moved the focus to (Tab, Shift+Tab, a shortcut), none when a
// click or the app did.
//
// The mark is a child of the focused widget laid over it, so it scrolls,
// clips and goes with it; it takes no clicks. The style draws it (the focus
// frame primitive, in its keyboard state) as a ring of two tones that
// stands out on any fill and any page. Text fields show their own focused
// border instead.
class KeyboardFocus : public QObject {
    Q_OBJECT

public:
    // Marks widgets inside `scope`; the navigator hands it the focus
    // changes its application filter sees.
    explicit KeyboardFocus(QWidget *scope);
    ~KeyboardFocus() override;

    void focusChanged(QWidget *widget, const QFocusEvent *event);

    // The widget that carries the mark, or nullptr.
    QWidget *markedWidget() const;
    QWidget *mark() const { return m_mark; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void markWidget(QWidget *widget);
    void unmark();

    QPointer<QWidget> m_mark;
};
