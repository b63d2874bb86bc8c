#pragma once

#include <QFontMetrics>
#include <QLabel>
#include <QRect>
#include <QWidget>

namespace norvelanta::test {

// The box around what `view` shows, in the coordinates of `within` (one of
// its ancestors, or itself): its visible widgets that hold no others, a
// label by the box of its text rather than by its whole width, so that
// texts centred in wide labels count where they are drawn.
inline QRect shownBlock(const QWidget *view, const QWidget *within) {
    QRect block;
    QList<const QWidget *> parts{view};
    for (const QWidget *child : view->findChildren<QWidget *>()) parts.append(child);
    for (const QWidget *part : parts) {
        if (part != view && !part->isVisibleTo(view)) continue;
        if (!part->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).isEmpty()) continue;
        QRect local = part->rect();
        if (const auto *label = qobject_cast<const QLabel *>(part)) {
            if (label->text().isEmpty()) continue;
            const int flags = int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
            local = QFontMetrics(label->font()).boundingRect(label->contentsRect(), flags, label->text());
        }
        block |= QRect(part->mapTo(within, local.topLeft()), local.size());
    }
    return block;
}

} // namespace norvelanta::test
