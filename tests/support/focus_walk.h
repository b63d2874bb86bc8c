#pragma once

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollBar>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTest>
#include <QWidget>

// Walks the keyboard focus with Tab (or Shift+Tab) from where it is until it
// comes back, and says what it met, for checks of the Tab order.
namespace norvelanta::test {

// The widgets the focus stood on, in order, the first of them once; stops
// after `limit` presses when it does not come round.
inline QList<QWidget *> tabWalk(bool forward, int limit = 200) {
    QList<QWidget *> met;
    for (int i = 0; i < limit; ++i) {
        QWidget *focus = QApplication::focusWidget();
        if (focus == nullptr) break;
        QTest::keyClick(focus, forward ? Qt::Key_Tab : Qt::Key_Backtab);
        QWidget *now = QApplication::focusWidget();
        if (now == nullptr || (!met.isEmpty() && now == met.first())) break;
        met.append(now);
    }
    return met;
}

// Scrolls every area of `page` back to its start, so that places compare as
// the page is laid out.
inline void unscroll(QWidget *page) {
    for (QAbstractScrollArea *area : page->findChildren<QAbstractScrollArea *>()) {
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->minimum());
        area->horizontalScrollBar()->setValue(page->layoutDirection() == Qt::RightToLeft
                                                  ? area->horizontalScrollBar()->maximum()
                                                  : area->horizontalScrollBar()->minimum());
    }
}

// Where `widget` stands in `page`.
inline QRect placeIn(const QWidget *widget, const QWidget *page) {
    return QRect(widget->mapTo(page, QPoint(0, 0)), widget->size());
}

// A whole round of `walk` (a ring) begun at its first widget in reading
// order: the highest, and of those the one nearest the line's start.
inline QList<QWidget *> fromTopStart(const QList<QWidget *> &walk, const QWidget *page) {
    if (walk.isEmpty()) return walk;
    const bool rtl = page->layoutDirection() == Qt::RightToLeft;
    qsizetype first = 0;
    for (qsizetype i = 1; i < walk.size(); ++i) {
        const QRect a = placeIn(walk[first], page);
        const QRect b = placeIn(walk[i], page);
        if (b.top() < a.top() || (b.top() == a.top() && (rtl ? b.right() > a.right() : b.left() < a.left())))
            first = i;
    }
    return walk.mid(first) + walk.mid(0, first);
}

// Empty when every step of `walk` goes on in reading order: to a lower line,
// or along the same line (the two overlap in height) towards its end, the
// right in a left-to-right page, the left in a right-to-left one. Else the
// first step that goes against it, with both places.
inline QString readingOrderFault(const QList<QWidget *> &walk, const QWidget *page) {
    const bool rtl = page->layoutDirection() == Qt::RightToLeft;
    for (int i = 1; i < walk.size(); ++i) {
        const QRect a = placeIn(walk[i - 1], page);
        const QRect b = placeIn(walk[i], page);
        const bool sameLine = b.top() < a.bottom() && a.top() < b.bottom();
        const bool lower = b.top() >= a.bottom() || (!sameLine && b.top() > a.top());
        const bool along = rtl ? b.right() <= a.right() : b.left() >= a.left();
        if (lower || (sameLine && along)) continue;
        const auto name = [](const QWidget *w) {
            return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
        };
        return QStringLiteral("%1 at (%2,%3 %4x%5) then %6 at (%7,%8 %9x%10)")
            .arg(name(walk[i - 1]))
            .arg(a.x())
            .arg(a.y())
            .arg(a.width())
            .arg(a.height())
            .arg(name(walk[i]))
            .arg(b.x())
            .arg(b.y())
            .arg(b.width())
            .arg(b.height());
    }
    return {};
}

} // namespace norvelanta::test
