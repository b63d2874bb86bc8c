#pragma once

#include <QColor>
#include <QLabel>

#include "core/design_system/app_text_style.h"

struct AppTextOptions {
    // Absent: the style's own colour.
    QColor colour{};
    bool wordWrap = true;
    Qt::Alignment alignment{};
};

// A label for plain text (never rich text) in one of the theme's styles. Its
// start stands at the start of the layout's direction, not of its text's: an
// English title in an Arabic screen stands at the right, as the Arabic texts
// around it do, and keeps its own reading order.
QLabel *appText(const TextStyle &style, QWidget *parent, AppTextOptions options = {});
// The same for a label made elsewhere (a QLabel subclass).
void styleAppText(QLabel *label, const TextStyle &style, AppTextOptions options = {});
// Only that alignment rule, for a label styled otherwise (an app bar's title).
void alignToLayoutSide(QLabel *label);
