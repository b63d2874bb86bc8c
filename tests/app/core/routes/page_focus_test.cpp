// Where the keyboard's focus goes when pages open and close, and what
// assistive technology reads while a dialog covers a page. Focus is checked
// as the window's focus child, which Qt keeps whether or not the window is
// active, so no test waits for the display's focus.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/routes/navigator.h"
#include "core/routes/overlay_page.h"
#include "state/container.h"
#include "support/navigation_test_support.h"

namespace {

// A page as the app's are: a back arrow first on the line, then its title,
// then its controls under it.
class PageWithBack : public QWidget {
public:
    explicit PageWithBack(state::Container &) {
        auto *column = new QVBoxLayout(this);
        auto *bar = new QHBoxLayout;
        back = new QPushButton(QStringLiteral("Back"), this);
        Navigator::markBackControl(back);
        bar->addWidget(back);
        bar->addWidget(new QLabel(QStringLiteral("Title"), this), 1);
        column->addLayout(bar);
        open = new QPushButton(QStringLiteral("Open"), this);
        other = new QPushButton(QStringLiteral("Other"), this);
        column->addWidget(open);
        column->addWidget(other);
    }
    QPushButton *back;
    QPushButton *open;
    QPushButton *other;
};

// A page whose controls come later, as a loaded list's do.
class LatePage : public QWidget {
public:
    explicit LatePage(state::Container &) { new QVBoxLayout(this); }
    QPushButton *arrive() {
        auto *button = new QPushButton(QStringLiteral("Arrived"));
        layout()->addWidget(button);
        return button;
    }
};

class PageFocusTest : public ::testing::Test {
protected:
    PageFocusTest()
        : navigator(container,
                    {labelRoute(QStringLiteral("/start")), screenRoute<PageWithBack>(QStringLiteral("/page")),
                     screenRoute<LatePage>(QStringLiteral("/late"))},
                    QStringLiteral("/start")) {
        navigator.resize(400, 400);
        navigator.show();
    }
    QWidget *focus() const { return navigator.window()->focusWidget(); }
    // A widget added to a shown page shows a turn later; the focus moves
    // once it is laid out, the turn after.
    static void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    template <class Page> Page *open(const char *route) {
        (void)navigator.push(QString::fromLatin1(route));
        navigator.finishTransitions();
        return dynamic_cast<Page *>(navigator.currentPage());
    }
    // An overlay with a cancel and a confirm button, in that order.
    QWidget *dialog() {
        auto *content = new QWidget;
        auto *row = new QHBoxLayout(content);
        row->addWidget(new QPushButton(QStringLiteral("Cancel"), content));
        row->addWidget(new QPushButton(QStringLiteral("Confirm"), content));
        content->resize(200, 60);
        return content;
    }
    static QList<QObject *> readChildren(QWidget *widget) {
        QList<QObject *> children;
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
        for (int i = 0; i < iface->childCount(); ++i)
            children << iface->child(i)->object();
        return children;
    }

    state::Container container;
    Navigator navigator;
};

TEST_F(PageFocusTest, APageOpensOnItsFirstControlNotItsBackArrow) {
    PageWithBack *page = open<PageWithBack>("/page");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(focus(), page->open);
    // Over another page, as from a page whose focus was elsewhere.
    page->other->setFocus();
    PageWithBack *next = open<PageWithBack>("/page");
    EXPECT_EQ(focus(), next->open);
}

TEST_F(PageFocusTest, APageWithoutControlsYetHoldsTheFocusUntilOneShows) {
    auto *page = open<LatePage>("/late");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(focus(), page);
    QPushButton *arrived = page->arrive();
    settle();
    EXPECT_EQ(focus(), arrived);
    // Once it holds a control, content coming later leaves the focus alone.
    QPushButton *more = page->arrive();
    settle();
    EXPECT_EQ(focus(), arrived);
    EXPECT_NE(focus(), more);
}

// A page whose back arrow shows before its content: the focus waits for the
// content's first control, not on the arrow.
TEST_F(PageFocusTest, ABackArrowAloneLeavesTheFocusToTheContentToCome) {
    auto *page = open<LatePage>("/late");
    ASSERT_NE(page, nullptr);
    QPushButton *back = page->arrive();
    Navigator::markBackControl(back);
    settle();
    EXPECT_NE(focus(), back);
    QPushButton *content = page->arrive();
    settle();
    EXPECT_EQ(focus(), content);
}

TEST_F(PageFocusTest, ClosingGivesTheFocusBackToWhatOpened) {
    PageWithBack *page = open<PageWithBack>("/page");
    ASSERT_NE(page, nullptr);
    // Closed by pop, by the back rule (Esc), and by its own page's close.
    const std::function<void()> closes[] = {
        [&] { navigator.pop(); },
        [&] { EXPECT_TRUE(navigator.goBack()); },
        [&] { navigator.closePage(navigator.currentPage()); },
    };
    for (const auto &close : closes) {
        page->other->setFocus();
        (void)navigator.pushOverlay(dialog());
        navigator.finishTransitions();
        auto *overlay = qobject_cast<OverlayPage *>(navigator.currentPage());
        ASSERT_NE(overlay, nullptr);
        // The dialog opens on its first button, Cancel.
        ASSERT_NE(focus(), nullptr);
        EXPECT_EQ(qobject_cast<QPushButton *>(focus())->text(), "Cancel");
        close();
        navigator.finishTransitions();
        flushDeletes();
        EXPECT_EQ(focus(), page->other);
    }

    // A page popped gives it back too.
    page->other->setFocus();
    open<PageWithBack>("/page");
    navigator.pop();
    navigator.finishTransitions();
    EXPECT_EQ(focus(), page->other);
}

TEST_F(PageFocusTest, WhatADialogCoversIsLeftOutOfTheTree) {
    PageWithBack *page = open<PageWithBack>("/page");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(readChildren(&navigator).contains(page));
    (void)navigator.pushOverlay(dialog());
    navigator.finishTransitions();
    QWidget *overlay = navigator.currentPage();
    // Still shown on screen under the barrier, but not read.
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(readChildren(&navigator), QList<QObject *>{overlay});
    navigator.pop();
    // Read again as soon as the dialog starts to go.
    EXPECT_TRUE(readChildren(&navigator).contains(page));
    navigator.finishTransitions();
    flushDeletes();
    EXPECT_TRUE(readChildren(&navigator).contains(page));
}

// While a page fades in, the page below is still drawn under it but no
// longer read; back on top, it is read again at once.
TEST_F(PageFocusTest, APageFadingInIsReadAloneOverThePageBelow) {
    QWidget *start = navigator.currentPage();
    ASSERT_NE(start, nullptr);
    (void)navigator.push(QStringLiteral("/page"));
    QWidget *page = navigator.currentPage();
    ASSERT_NE(page, start);
    EXPECT_TRUE(start->isVisible());
    EXPECT_EQ(readChildren(&navigator), QList<QObject *>{page});
    navigator.finishTransitions();
    EXPECT_EQ(readChildren(&navigator), QList<QObject *>{page});
    navigator.pop();
    EXPECT_TRUE(readChildren(&navigator).contains(start));
    EXPECT_FALSE(readChildren(&navigator).contains(page));
}

} // namespace
