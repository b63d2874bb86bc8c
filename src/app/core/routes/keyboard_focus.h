#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class QFocusEvent;

// The keyboard's share of the navigator's pages: a mark round the widget
// the keyboard moved the focus to (Tab, Shift+Tab, a shortcut), none when a
// click or the app did.
//
// The mark is a ring just outside the widget's edge, so it never covers
// what the widget shows (a title that starts at its edge). It lives in the
// nearest ancestor with room for it, follows the widget as that or any
// widget between them moves, and clips and scrolls with the page; where no
// ancestor has room (a row as wide as its list) it keeps to the part that
// shows. It takes no clicks. The style draws it (the focus frame primitive,
// in its keyboard state) as a ring of two tones that stands out on any fill
// and any page. Text fields show their own focused border instead.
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
    // The mark's ring, in the marked widget's coordinates: the widget's
    // rect grown by the ring, less what its ancestors clip.
    QRect ringRect() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void markWidget(QWidget *widget);
    void unmark();
    void place();

    QPointer<QWidget> m_target;
    QPointer<QWidget> m_mark;
    // The widgets from the target up to the mark's parent, whose moves move it.
    QList<QPointer<QWidget>> m_chain;
};
