/*
 * Lays out one profile menu row from left to right: a 20 px icon, a 16 px gap, the label, a
 * stretch, and the trailing widget if one is given, all inside 16 px side margins. A missing icon
 * or text colour falls back to gray800; the label takes its colour through the WindowText role of
 * its palette. A hover highlight with radius 8 is attached only when tappable() says the row takes
 * taps.
 */
#include "features/profile/presentation/profile_menu_option_item.h"

#include <QHBoxLayout>
#include <QLabel>

#include "core/design_system/app_text_style.h"
#include "core/design_system/app_theme.h"
#include "core/widgets/app_icon.h"
#include "core/widgets/hover_highlight.h"

ProfileMenuOptionItem::ProfileMenuOptionItem(const QString &label, const QString &iconPath, QWidget *trailing,
                                             std::optional<QColor> iconColor, std::optional<QColor> textColor,
                                             std::function<void()> onTap, QWidget *parent)
    : TapArea(std::move(onTap), parent), m_iconPath(iconPath), m_iconColor(iconColor.value_or(AppTheme::colors().gray800())),
      m_textColor(textColor.value_or(AppTheme::colors().gray800())), m_trailing(trailing),
      m_label(new QLabel(this)) {
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(0);
    row->addWidget(AppIcon::asset(iconPath, 20, m_iconColor, std::nullopt, std::nullopt, this), 0, Qt::AlignVCenter);
    row->addSpacing(16);

    m_label->setObjectName(QStringLiteral("label"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setFont(AppTextStyle::workSans16pxRegular().font());
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, m_textColor);
    m_label->setPalette(palette);
    m_label->setText(label);
    row->addWidget(m_label, 0, Qt::AlignVCenter);
    row->addStretch(1);
    // addWidget reparents the trailing widget to this row, so the row owns it from here on.
    if (m_trailing != nullptr) row->addWidget(m_trailing, 0, Qt::AlignVCenter);

    if (tappable()) HoverHighlight::attach(this, {.radius = 8});
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// The text lives only in the QLabel, so setLabel and label always agree.
QString ProfileMenuOptionItem::label() const {
    return m_label->text();
}

void ProfileMenuOptionItem::setLabel(const QString &label) {
    m_label->setText(label);
}
