/*
 * Measures one unwrapped line with QTextLayout. It takes the tallest ascent and the deepest
 * descent from the font's metrics, the laid-out line and the raw font of every glyph run, so
 * fallback fonts count too. drawTextLine uses that box to place the text from top to bottom and
 * draws it in a rect exactly the box's height.
 */
#include "core/widgets/text_line.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

int TextLineBox::pixelHeight() const
{
    // The hundredth taken off keeps float noise above a whole number from adding a pixel: 20.004
    // gives 20, and 20.5 gives 21.
    return int(std::ceil(height() - 0.01));
}

TextLineBox measureTextLine(const QFont &font, const QString &text)
{
    const QFontMetricsF metrics(font);
    TextLineBox box{metrics.ascent(), metrics.descent(), 0};
    // Empty text keeps the font's ascent and descent and has no width.
    if (text.isEmpty())
        return box;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setLineWidth(1e6);
    layout.endLayout();
    if (!line.isValid())
        return box;
    box.advance = line.naturalTextWidth();
    box.ascent = std::max(box.ascent, line.ascent());
    box.descent = std::max(box.descent, line.descent());
    // Each font a glyph really came from, in case the line kept only the
    // first family's.
    for (const QGlyphRun &run : layout.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        box.ascent = std::max(box.ascent, raw.ascent());
        box.descent = std::max(box.descent, raw.descent());
    }
    return box;
}

void drawTextLine(QPainter &painter, const QRectF &rect, Qt::Alignment alignment, const QString &text)
{
    if (text.isEmpty())
        return;
    const TextLineBox box = measureTextLine(painter.font(), text);
    // Centred case: in a rect 40 high with a box 22 high, the top lands 9 below the rect's top.
    const qreal top = (alignment & Qt::AlignTop) ? rect.top()
                      : (alignment & Qt::AlignBottom) ? rect.bottom() - box.height()
                                                      : rect.top() + (rect.height() - box.height()) / 2;
    const Qt::Alignment across = alignment & Qt::AlignHorizontal_Mask;
    // One line box as tall as the line, so that Qt's own drawing neither
    // moves it nor clips it.
    painter.drawText(QRectF(rect.left(), top, rect.width(), box.height()),
                     int(across | Qt::AlignTop) | Qt::TextSingleLine | Qt::TextDontClip, text);
}
