/*
 * Builds the overlay's settings button as a pill holding a gear, a label and a speed badge in one
 * row, on a translucent black rounded background painted by hand. The screen pushes state in
 * through setQualityLabel and setSpeed. Clicks land on the button itself because every child lets
 * mouse events pass through.
 */
#include "core/player/settings_chip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "core/design_system/app_theme.h"
#include "core/player/playback_speed.h"
#include "core/player/quality_text.h"
#include "core/widgets/app_icon.h"
#include "core/widgets/app_text.h"

SettingsChip::SettingsChip(QWidget *parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    const AppColor &colors = AppTheme::colors();
    auto *gear = AppIcon::asset(QStringLiteral("assets/icons/settings.svg"), 18, colors.white(), std::nullopt,
                                std::nullopt, this);
    gear->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_label = appText(AppTextStyle::workSans12pxRegular(), this, {.colour = colors.white(), .wordWrap = false});
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_badge = new QLabel(this);
    m_badge->setTextFormat(Qt::PlainText);
    TextStyle badgeStyle = AppTextStyle::workSans12pxRegular();
    // Weight 600 makes the badge bolder than the label at the same size.
    badgeStyle.weight = 600;
    m_badge->setFont(badgeStyle.font());
    m_badge->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 6px; padding: 1px 5px;")
                               .arg(colors.white().name(), colors.primary().name()));
    m_badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_badge->hide();

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(6);
    row->addWidget(gear);
    row->addWidget(m_label);
    row->addWidget(m_badge);
}

void SettingsChip::setQualityLabel(const QString &label) {
    m_label->setText(qualityText(label));
}

void SettingsChip::setSpeed(double rate) {
    m_badge->setText(playbackSpeedText(rate));
    // The badge is hidden at normal speed, so the row then holds only the gear and the label.
    m_badge->setVisible(!isNormalSpeed(rate));
}

void SettingsChip::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 138));
    // A radius of half the height gives fully round ends at any chip size.
    const qreal radius = height() / 2.0;
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}
