#include "core/widgets/app_line_edit.h"

#include <QEvent>
#include <QFontMetrics>

AppLineEdit::AppLineEdit(const QString &text, QWidget *parent) : QLineEdit(text, parent)
{
    connect(this, &QLineEdit::textChanged, this, &AppLineEdit::keepBaseline);
    connect(this, &QLineEdit::textChanged, this, &AppLineEdit::keepStart);
    keepBaseline();
    keepStart();
}

void AppLineEdit::keepStart()
{
    // An empty field takes its direction from no text at all and puts the
    // caret and the placeholder at the left; right to left they belong at
    // the right. Typed text takes its own direction again. A field aligned
    // otherwise (centred) is left alone.
    const Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;
    const Qt::Alignment startRight = Qt::AlignRight | Qt::AlignAbsolute;
    if (horizontal != Qt::AlignLeft && horizontal != startRight)
        return;
    const Qt::Alignment wanted = isRightToLeft() && text().isEmpty() ? startRight : Qt::AlignLeft;
    if (wanted != horizontal)
        setAlignment((alignment() & ~Qt::AlignHorizontal_Mask) | wanted);
}

void AppLineEdit::keepBaseline()
{
    // QLineEdit puts the top of the text at half of what its room leaves of
    // this height (of the placeholder's when the field is empty, which it
    // centres by itself).
    const QFontMetrics metrics(font());
    const int tallest = text().isEmpty() ? metrics.height()
                                         : qMax(metrics.boundingRect(text()).height(), metrics.height());
    // A room taller by the difference, below, puts the text where a
    // font-high one would be; the text is never drawn there.
    const int shift = tallest - metrics.height();
    if (shift == m_shift)
        return;
    QMargins margins = textMargins();
    margins.setBottom(margins.bottom() + m_shift - shift);
    m_shift = shift;
    setTextMargins(margins);
}

QSize AppLineEdit::sizeHint() const
{
    return QLineEdit::sizeHint() + QSize(0, m_shift);
}

QSize AppLineEdit::minimumSizeHint() const
{
    return QLineEdit::minimumSizeHint() + QSize(0, m_shift);
}

void AppLineEdit::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        keepBaseline();
    else if (event->type() == QEvent::LayoutDirectionChange)
        keepStart();
}
