/*
 * Builds the label used by both overlay screens and returns it without a parent, for the layout
 * that adds it to adopt.
 */
#pragma once

#include <QLabel>

#include "core/design_system/app_text_style.h"

// A centred, wrapped plain-text line of an overlay screen.
inline QLabel *overlayText(const QString &text, const TextStyle &style) {
    auto *label = new QLabel(text);
    // Plain text keeps a translated string from being read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setFont(style.font());
    QPalette palette = label->palette();
    if (style.color.isValid()) palette.setColor(QPalette::WindowText, style.color);
    label->setPalette(palette);
    return label;
}
