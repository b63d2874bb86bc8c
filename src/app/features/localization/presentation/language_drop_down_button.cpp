#include "features/localization/presentation/language_drop_down_button.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>

#include "core/design_system/app_text_style.h"
#include "core/design_system/app_theme.h"
#include "core/utils/logger.h"
#include "core/widgets/accessibility.h"
#include "core/widgets/app_icon.h"
#include "core/widgets/text_line.h"
#include "features/localization/presentation/localization_notifier.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"

namespace {
const QString kEnglish = QStringLiteral("en");
const QString kArabic = QStringLiteral("ar");
constexpr int kArrowGap = 8;
constexpr int kVerticalPadding = 4;
// The menu's entries: as high as a touch target, the label inset.
constexpr int kEntryHeight = 48;
constexpr int kEntryPadding = 16;

const TextStyle &labelStyle() {
    return AppTextStyle::workSans14pxRegular();
}

// An entry of the menu: its label in the button's style, inset from the
// reading side, on white or, under the pointer or the keys, on gray100.
class LanguageEntryDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const override {
        const QFontMetrics metrics(labelStyle().font());
        return {metrics.horizontalAdvance(index.data().toString()) + 2 * kEntryPadding, kEntryHeight};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        const AppColor &colors = AppTheme::colors();
        const bool marked = option.state & (QStyle::State_MouseOver | QStyle::State_Selected);
        painter->save();
        painter->fillRect(option.rect, marked ? colors.gray100() : colors.white());
        painter->setRenderHint(QPainter::TextAntialiasing);
        painter->setFont(labelStyle().font());
        painter->setPen(labelStyle().color);
        const QRect text = option.rect.adjusted(kEntryPadding, 0, -kEntryPadding, 0);
        drawTextLine(*painter, text, QStyle::visualAlignment(option.direction, Qt::AlignLeading | Qt::AlignVCenter),
                     index.data().toString());
        painter->restore();
    }
};
} // namespace

LanguageDropDownButton::LanguageDropDownButton(state::Container &container, std::function<void()> onChanged,
                                               QWidget *parent)
    : QComboBox(parent), m_container(container), m_onChanged(std::move(onChanged)),
      m_arrow(AppIcon::asset(QStringLiteral("assets/icons/arrow_down.svg"), kArrowSize, std::nullopt, std::nullopt,
                             std::nullopt, this)) {
    setFrame(false);
    setCursor(Qt::PointingHandCursor);
    setFont(labelStyle().font());
    m_arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The menu: plain entries on white, no native menu look.
    setItemDelegate(new LanguageEntryDelegate(this));
    view()->setFont(labelStyle().font());
    view()->setMouseTracking(true);
    view()->setStyleSheet(QStringLiteral("QAbstractItemView { background: %1; border: none; outline: 0; }")
                              .arg(AppTheme::colors().white().name()));
    addItem(QString(), kEnglish);
    addItem(QString(), kArabic);
    // Named by what it chooses; the language shown is its value.
    Accessibility::setName(this, [](const AppLocalizations &texts) { return texts.profileScreenSectionLanguageLabel(); });
    readLanguage();
    // activated, not currentIndexChanged: picking the entry already shown
    // counts as a choice too.
    connect(this, &QComboBox::activated, this, &LanguageDropDownButton::onLanguageChanged);
}

void LanguageDropDownButton::changeEvent(QEvent *event) {
    QComboBox::changeEvent(event);
    if (event->type() == QEvent::LocaleChange || event->type() == QEvent::LayoutDirectionChange) readLanguage();
    if (event->type() == QEvent::LayoutDirectionChange) placeArrow();
}

int LanguageDropDownButton::widestLabel() const {
    const QFontMetrics metrics(labelStyle().font());
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = qMax(widest, metrics.horizontalAdvance(itemText(i)));
    return widest;
}

QSize LanguageDropDownButton::sizeHint() const {
    const int widest = widestLabel();
    // As tall as the tallest label's line (the Arabic name's fonts reach
    // lower than the style font's).
    int lineHeight = 0;
    for (int i = 0; i < count(); ++i)
        lineHeight = qMax(lineHeight, measureTextLine(labelStyle().font(), itemText(i)).pixelHeight());
    // A pixel of slack: shaped (Arabic) text can round past its advance.
    return {widest + 1 + kArrowGap + kArrowSize, qMax(lineHeight, kArrowSize) + 2 * kVerticalPadding};
}

QRect LanguageDropDownButton::labelRect() const {
    const QRect leading(0, 0, qMax(0, width() - kArrowGap - kArrowSize), height());
    return QStyle::visualRect(layoutDirection(), rect(), leading);
}

void LanguageDropDownButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const TextStyle &style = labelStyle();
    painter.setFont(style.font());
    painter.setPen(style.color);
    const QRect label = labelRect();
    // A painter takes leading as left: the widget's direction decides.
    drawTextLine(painter, label, QStyle::visualAlignment(layoutDirection(), Qt::AlignLeading | Qt::AlignVCenter),
                 QFontMetrics(style.font()).elidedText(currentText(), Qt::ElideRight, label.width()));
    // The keyboard's focus shows as the navigator's mark round the button.
}

void LanguageDropDownButton::resizeEvent(QResizeEvent *event) {
    QComboBox::resizeEvent(event);
    placeArrow();
}

void LanguageDropDownButton::placeArrow() {
    const QRect trailing(width() - kArrowSize, (height() - kArrowSize) / 2, kArrowSize, kArrowSize);
    m_arrow->setGeometry(QStyle::visualRect(layoutDirection(), rect(), trailing));
}

// A one-time read, not a subscription: the widget is read again when the
// language it shows in changes.
void LanguageDropDownButton::readLanguage() {
    m_selectedLanguage = m_container.read(localizationNotifierProvider);
    showEntries();
}

void LanguageDropDownButton::showEntries() {
    const AppLocalizations &texts = AppLocalizations::of(m_selectedLanguage);
    setItemText(0, texts.profileScreenLanguageDropDownButtonEnglishLabel());
    setItemText(1, texts.profileScreenLanguageDropDownButtonArabicLabel());
    // A stored code other than the two shows no entry as selected.
    setCurrentIndex(findData(m_selectedLanguage));
    // The menu is wider than the button: its entries are inset.
    view()->setMinimumWidth(widestLabel() + 2 * kEntryPadding + 2 * kArrowGap);
    updateGeometry();
    update();
}

void LanguageDropDownButton::onLanguageChanged(int index) {
    const QString picked = itemData(index).toString();
    if (picked.isEmpty()) return;
    try {
        auto &notifier = m_container.notifier(localizationNotifierProvider);
        // Not awaited: the state changes at once, the write finishes on its own.
        (void)(picked == kArabic ? notifier.toAr() : notifier.toEn());
        m_selectedLanguage = picked;
        setCurrentIndex(index);
        if (m_onChanged) m_onChanged();
    } catch (const std::exception &error) {
        Logger::e(QStringLiteral("language change failed: ") + QString::fromUtf8(error.what()));
    }
}
