/*
 * Draws the settings sheet's building blocks: a card that paints its own rounded background, a
 * title row with an optional back button and a close button, rows that open a panel, and rows that
 * mark a choice. Labels and icons inside rows ignore the mouse, so the whole row is the button.
 * Both kinds of row share the same hover and pressed tint, painted in their paintEvent. Heights
 * come from kRowHeight: 48 for the title's minimum and for choice rows, 56 for setting rows.
 */
#include "core/player/settings_sheet_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "core/design_system/app_theme.h"
#include "core/player/overlay_icon_button.h"
#include "core/widgets/app_icon.h"
#include "core/widgets/app_text.h"
#include "generated/l10n/app_localizations.h"
#include "core/widgets/mirrored_margins.h"

namespace {

constexpr int kCardRadius = 16;
constexpr int kRowHeight = 48;

QLabel *sheetLabel(const QString &text, const TextStyle &style, const QColor &color, QWidget *parent) {
    QLabel *label = appText(style, parent, {.colour = color, .wordWrap = false});
    label->setText(text);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// The light a row shows under the pointer and while pressed.
void paintRowState(QAbstractButton &row) {
    // Nothing is painted at rest, so the card's colour shows through.
    if (!row.underMouse() && !row.isDown()) return;
    QPainter painter(&row);
    // Pressed wins over hover: alpha 31 while down, 15 when only hovered.
    painter.fillRect(row.rect(), QColor(255, 255, 255, row.isDown() ? 31 : 15));
}

QColor dimmedWhite() {
    return QColor(255, 255, 255, 138);
}

} // namespace

SheetCard::SheetCard(const QColor &background, QWidget *content, QWidget *parent)
    : QWidget(parent), m_background(background), m_content(content) {
    auto *layout = new QVBoxLayout(this);
    // The rounded corners stay clear of the rows.
    layout->setContentsMargins(0, kCardRadius / 2, 0, kCardRadius / 2);
    layout->addWidget(content);
}

void SheetCard::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_background);
    painter.drawRoundedRect(QRectF(rect()), kCardRadius, kCardRadius);
}

SheetTitle::SheetTitle(const QString &title, std::function<void()> onBack, std::function<void()> onClose,
                       QWidget *parent)
    : QWidget(parent) {
    const AppColor &colors = AppTheme::colors();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(8);
    if (onBack) {
        m_back = new OverlayIconButton(
            QStringLiteral("assets/icons/back_outline.svg"), 24, colors.white(),
            [](const AppLocalizations &texts) { return texts.a11yBackButtonLabel(); }, this);
        // The arrow is flipped in right-to-left layouts so it still points back.
        m_back->setMirroredInRightToLeft(true);
        m_back->setObjectName(QStringLiteral("sheetBack"));
        connect(m_back, &QAbstractButton::clicked, this, std::move(onBack));
        row->addWidget(m_back);
    } else {
        row->addSpacing(8);
    }
    m_title = sheetLabel(title, AppTextStyle::workSans16pxSemibold(), colors.white(), this);
    row->addWidget(m_title, 1);
    m_close = new OverlayIconButton(
        QStringLiteral("assets/icons/close.svg"), 24, colors.white(),
        [](const AppLocalizations &texts) { return texts.a11yCloseLabel(); }, this);
    m_close->setObjectName(QStringLiteral("sheetClose"));
    connect(m_close, &QAbstractButton::clicked, this, std::move(onClose));
    row->addWidget(m_close);
    // This is only a minimum, so a larger title font can still grow the row past 48.
    setMinimumHeight(kRowHeight);
}

SettingRow::SettingRow(const QString &iconPath, const QString &name, const QString &value, QWidget *parent)
    : QAbstractButton(parent) {
    const AppColor &colors = AppTheme::colors();
    setCursor(Qt::PointingHandCursor);
    // WA_Hover makes Qt repaint on pointer enter and leave, which the hover tint needs.
    setAttribute(Qt::WA_Hover);
    // 8 more than kRowHeight makes 56, taller than the choice rows.
    setFixedHeight(kRowHeight + 8);
    auto *icon = AppIcon::asset(iconPath, 24, colors.white(), std::nullopt, std::nullopt, this);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_name = sheetLabel(name, AppTextStyle::workSans14pxMedium(), colors.white(), this);
    m_value = sheetLabel(value, AppTextStyle::workSans14pxRegular(), dimmedWhite(), this);
    auto *chevron = AppIcon::asset(QStringLiteral("assets/icons/chevron_right.svg"), 20, dimmedWhite(), std::nullopt,
                                   std::nullopt, this);
    chevron->setMirroredInRightToLeft(true);
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *row = new QHBoxLayout(this);
    // 16 at the start and 12 at the end, given through MirroredMargins rather than set directly.
    MirroredMargins::apply(row, QMargins(16, 0, 12, 0));
    row->setSpacing(16);
    row->addWidget(icon);
    row->addWidget(m_name);
    // The stretch pushes the value and chevron to the far end; the inner layout keeps them 4
    // apart, while the outer spacing is 16.
    row->addStretch(1);
    auto *end = new QHBoxLayout;
    end->setSpacing(4);
    end->addWidget(m_value);
    end->addWidget(chevron);
    row->addLayout(end);
}

QString SettingRow::name() const {
    return m_name->text();
}
QString SettingRow::value() const {
    return m_value->text();
}

void SettingRow::paintEvent(QPaintEvent *) {
    // Only the tint is drawn here; the children draw their own text and icons.
    paintRowState(*this);
}

SelectableRow::SelectableRow(const QString &label, bool marked, const QColor &primary, QWidget *parent)
    : QAbstractButton(parent), m_marked(marked) {
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setFixedHeight(kRowHeight);
    TextStyle style = AppTextStyle::workSans14pxRegular();
    style.weight = marked ? 600 : 400;
    m_label = sheetLabel(label, style, marked ? primary : AppTheme::colors().white(), this);
    auto *row = new QHBoxLayout(this);
    MirroredMargins::apply(row, QMargins(24, 0, 16, 0));
    row->addWidget(m_label);
    row->addStretch(1);
    // Only the marked row creates the check, so check() stays null for the others.
    if (marked) {
        m_check = AppIcon::asset(QStringLiteral("assets/icons/check_circle.svg"), 22, primary, std::nullopt,
                                 std::nullopt, this);
        m_check->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(m_check);
    }
}

QString SelectableRow::label() const {
    return m_label->text();
}

void SelectableRow::paintEvent(QPaintEvent *) {
    paintRowState(*this);
}
