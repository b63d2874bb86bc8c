#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

// The room one line of text takes: the highest ascent and the deepest
// descent of every font its letters come from, never less than the font's
// own. The Arabic letters come from a fallback family whose line is far
// taller than Work Sans' (its descent three times as deep), so a box from
// the style font's QFontMetrics cuts the dots of every final yeh.
struct TextLineBox {
    qreal ascent = 0;
    qreal descent = 0;
    // The line's natural width.
    qreal advance = 0;

    qreal height() const { return ascent + descent; }
    // Whole pixels that hold the line.
    int pixelHeight() const;
};

// The line `text` takes in `font` (its weight and size included).
TextLineBox measureTextLine(const QFont &font, const QString &text);

// Draws `text` as one line in `rect`: placed across as `alignment` says,
// its line box centred in `rect` from top to bottom (or at its top with
// Qt::AlignTop), never clipped to `rect`. The painter's font and direction
// hold.
void drawTextLine(QPainter &painter, const QRectF &rect, Qt::Alignment alignment, const QString &text);
