#include "core/routes/escape_back.h"

#include <QShortcut>

#include "core/routes/navigator.h"

void goBackOnEscape(QWidget *area) {
    // A shortcut comes before the focused widget sees the key.
    auto *back = new QShortcut(QKeySequence(Qt::Key_Escape), area);
    back->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(back, &QShortcut::activated, area, [area] {
        if (Navigator *navigator = Navigator::of(area)) navigator->goBack();
    });
}
