/*
 * Lays out a single search row: an optional leading widget, a frameless transparent line edit that
 * takes all spare width, then the action widgets, inset 24 on each side with 8 between. The widget
 * paints its own white rounded background and grey outline behind them. The hint is set through
 * Accessibility, and focus given to the bar goes to the line edit.
 */
#include "core/api/pagination/widgets/custom_search_bar_widget.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

#include "core/design_system/app_text_style.h"
#include "core/design_system/app_theme.h"
#include "core/widgets/accessibility.h"
#include "core/widgets/app_line_edit.h"

CustomSearchBarWidget::CustomSearchBarWidget(QWidget *leading, std::function<void(const QString &)> onChanged,
                                             QList<QWidget *> actions, const QString &hintText, QWidget *parent)
    : QWidget(parent), m_field(new AppLineEdit(this)) {
    setFixedHeight(45);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(24, 0, 24, 0);
    layout->setSpacing(8);
    if (leading) layout->addWidget(leading, 0, Qt::AlignVCenter);
    m_field->setFrame(false);
    setHintText(hintText);
    m_field->setFont(AppTextStyle::workSans16pxRegular().font());
    // Transparent, so the rounded white shape painted in paintEvent shows through the field.
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    layout->addWidget(m_field, 1);
    for (QWidget *action : actions)
        layout->addWidget(action, 0, Qt::AlignVCenter);
    // textEdited fires only for the user's typing, not for setText or clear() from code, so
    // changes made by code never reach onChanged.
    if (onChanged)
        connect(m_field, &QLineEdit::textEdited, this, [onChanged](const QString &text) { onChanged(text); });
    setFocusProxy(m_field);
}

void CustomSearchBarWidget::setHintText(const QString &hintText) {
    Accessibility::setHint(m_field, hintText);
}

void CustomSearchBarWidget::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset keeps the 1-pixel outline inside the widget instead of half of it being
    // cut off at the edges.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    painter.fillPath(path, AppTheme::colors().white());
    painter.setPen(QPen(AppTheme::colors().gray300(), 1));
    painter.drawPath(path);
}
