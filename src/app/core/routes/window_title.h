#pragma once

#include <QObject>
#include <QPointer>

class Navigator;
class QWidget;

// Keeps the window's title naming what the navigator shows, as desktop apps
// do: "Checkout – Norvelanta", the app's name alone where the page has no
// name, both in the interface's language. A page is named by its own window
// title when it sets one (a course by its name), else by its app bar's title;
// an overlay, and a page with no name of its own, keep the name of the page
// under it.
class WindowTitle final : public QObject {
    Q_OBJECT

public:
    // `root` is the app's root widget: the title is set on its window, and
    // a change of its language renames the page.
    WindowTitle(Navigator *navigator, QWidget *root);

    // The name `page` gives itself; empty when it has none.
    static QString pageName(const QWidget *page);
    // The title for a page of that name.
    static QString titleFor(const QString &name);

    // Sets the title from the page on top now.
    void update();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow(QWidget *page);

    QPointer<Navigator> m_navigator;
    QPointer<QWidget> m_root;
    QPointer<QWidget> m_followed;
    QMetaObject::Connection m_renamed;
};
