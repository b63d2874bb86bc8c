#pragma once

#include <QMargins>

#include "core/widgets/soft_shadow_container.h"

// The card of every lecture and quiz row of the lesson lists: the white
// soft-shadowed box with one lighter shadow of its own.
class LessonShadowContainer final : public SoftShadowContainer {
    Q_OBJECT

public:
    explicit LessonShadowContainer(QWidget *child, QMargins padding = QMargins(12, 12, 12, 12),
                                   QWidget *parent = nullptr);

    static BoxShadow lessonShadow();
};
