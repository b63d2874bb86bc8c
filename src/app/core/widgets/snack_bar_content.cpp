/*
 * Builds the bar from one label set in a horizontal row with fixed margins, and paints the bar
 * itself as a rounded rectangle in the given colour behind it. The label keeps the text, so text()
 * reads it back from the label.
 */
#include "core/widgets/snack_bar_content.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "core/widgets/accessibility.h"
#include "core/widgets/app_text.h"

namespace {
constexpr qreal kRadius = 4;
} // namespace

SnackBarContent::SnackBarContent(const QString &text, QColor background, const TextStyle &style, QWidget *parent)
    : QWidget(parent), m_label(new QLabel(text)), m_background(background), m_style(style) {
    Accessibility::announceWhenShown(this);
    // Often the server's message, in either language.
    styleAppText(m_label, style);
    // Expanding across, with stretch 1 in the row, the label takes all the width between the 16 px
    // side margins.
    m_label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 14, 16, 14);
    row->addWidget(m_label, 1);
}

QString SnackBarContent::text() const {
    return m_label->text();
}

void SnackBarContent::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_background);
    painter.drawRoundedRect(QRectF(rect()), kRadius, kRadius);
}
