/*
 * Breaks plain text into at most a set number of lines for a width and paints them, the last line
 * holding all the remaining text elided at the right. linesFor is the one place the breaking
 * happens: painting, height-for-width and the cut check all call it, so they agree. Whenever the
 * text, width or layout direction changes, the tooltip of an optional holder widget becomes the
 * whole text if it is cut, and is cleared otherwise.
 */
#include "core/widgets/elided_text.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

#include "core/widgets/text_line.h"

ElidedText::ElidedText(const TextStyle &style, int maxLines, QWidget *parent, QColor colour, bool reserveLines)
    : QWidget(parent), m_font(style.font()), m_colour(colour.isValid() ? colour : style.color),
      m_maxLines(std::max(1, maxLines)), m_reserveLines(reserveLines)
{
    setFont(m_font);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ElidedText::setText(const QString &text)
{
    // The same text skips the relayout, repaint and tooltip work.
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
    refreshToolTip();
}

bool ElidedText::isCut() const
{
    bool cut = false;
    (void)linesFor(width(), &cut);
    return cut;
}

void ElidedText::showWholeAsToolTipOf(QWidget *holder)
{
    m_toolTipHolder = holder;
    refreshToolTip();
}

void ElidedText::setCentred(bool centred)
{
    m_centred = centred;
    update();
}

void ElidedText::refreshToolTip()
{
    if (m_toolTipHolder.isNull())
        return;
    // An empty string clears the tooltip, so one set while the text was cut does not linger once
    // it fits.
    m_toolTipHolder->setToolTip(isCut() ? m_text : QString());
}

void ElidedText::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    refreshToolTip();
}

void ElidedText::setColour(const QColor &colour)
{
    m_colour = colour;
    update();
}

void ElidedText::setStrikeOut(bool on)
{
    m_font.setStrikeOut(on);
    setFont(m_font);
    update();
}

QStringList ElidedText::linesFor(int width, bool *cut) const
{
    QStringList lines;
    if (cut)
        *cut = false;
    // Empty text or no width gives no lines, and isCut then reports false.
    if (m_text.isEmpty() || width <= 0)
        return lines;
    const QFontMetrics metrics(m_font);
    QTextLayout layout(m_text, m_font);
    QTextOption option;
    // A word wider than the line may be broken inside the word.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(layoutDirection());
    layout.setTextOption(option);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // Example with three lines allowed: the first two lines come from the layout as it broke
        // them. On the third, the layout's break is ignored: all text from that line's start is
        // simplified and elided, so nothing after it is dropped without an ellipsis.
        if (lines.size() == m_maxLines - 1) {
            // The rest of the text on the last line, cut to the width.
            const QString rest = m_text.mid(line.textStart()).simplified();
            lines.append(metrics.elidedText(rest, Qt::ElideRight, width));
            if (cut)
                *cut = lines.last() != rest;
            break;
        }
        lines.append(m_text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

QStringList ElidedText::shownLines() const
{
    return linesFor(width());
}

int ElidedText::lineHeight() const
{
    // Uses the larger of the font's line spacing and the line box measureTextLine gives for this
    // text, so every line row has room for both.
    return std::max(QFontMetrics(m_font).lineSpacing(), measureTextLine(m_font, m_text).pixelHeight());
}

int ElidedText::heightForWidth(int width) const
{
    const int lineHeight = this->lineHeight();
    // Example at a line height of 20: with reserveLines and three lines this gives 60 whatever the
    // text. Otherwise text breaking into two lines gives 40, and empty text still gives one line,
    // 20.
    const int lines = m_reserveLines ? m_maxLines : std::max<int>(1, int(linesFor(width).size()));
    return lines * lineHeight;
}

QSize ElidedText::sizeHint() const
{
    const QFontMetrics metrics(m_font);
    // The preferred width is the text on one line, capped at 320 px. The height follows from
    // wrapping at that width, which is kept at least 1.
    const int width = std::min(metrics.horizontalAdvance(m_text), 320);
    return {width, heightForWidth(std::max(width, 1))};
}

QSize ElidedText::minimumSizeHint() const
{
    return {0, lineHeight() * (m_reserveLines ? m_maxLines : 1)};
}

void ElidedText::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(m_font);
    painter.setPen(m_colour);
    painter.setLayoutDirection(layoutDirection());
    // Centred lines are centred both ways in their rows. Otherwise they start at the leading edge,
    // which visualAlignment turns into left or right by direction.
    const Qt::Alignment alignment =
        m_centred ? Qt::AlignCenter : QStyle::visualAlignment(layoutDirection(), Qt::AlignLeading | Qt::AlignVCenter);
    const int lineHeight = this->lineHeight();
    int y = 0;
    for (const QString &line : shownLines()) {
        drawTextLine(painter, QRect(0, y, width(), lineHeight), alignment, line);
        y += lineHeight;
    }
}

void ElidedText::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The direction changes where lines break and how they are drawn, so size, paint and tooltip
    // are all redone.
    if (event->type() == QEvent::LayoutDirectionChange) {
        updateGeometry();
        update();
        refreshToolTip();
    }
}
