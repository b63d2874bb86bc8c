#include "features/courses/presentation/widgets/lesson_shadow_container.h"

#include "core/design_system/app_theme.h"

BoxShadow LessonShadowContainer::lessonShadow()
{
    // Rows stand close together: a shorter, fainter shadow than the cards'.
    QColor color = AppTheme::colors().effect();
    color.setAlpha(0x33);
    return BoxShadow{color, QPointF(0, 2), 8, 1};
}

LessonShadowContainer::LessonShadowContainer(QWidget *child, QMargins padding, QWidget *parent)
    : SoftShadowContainer(child, padding, 8, lessonShadow(), parent)
{
    setObjectName(QStringLiteral("lessonShadowContainer"));
}
