#include "features/localization/presentation/language_drop_down_button.h"

#include <QEvent>

#include "core/utils/logger.h"
#include "features/localization/presentation/localization_notifier.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"

namespace {
const QString kEnglish = QStringLiteral("en");
const QString kArabic = QStringLiteral("ar");
} // namespace

LanguageDropDownButton::LanguageDropDownButton(state::Container &container, std::function<void()> onChanged,
                                               QWidget *parent)
    : QComboBox(parent), m_container(container), m_onChanged(std::move(onChanged)) {
    setFrame(false);
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    addItem(QString(), kEnglish);
    addItem(QString(), kArabic);
    readLanguage();
    // activated, not currentIndexChanged: picking the entry already shown
    // counts as a choice too.
    connect(this, &QComboBox::activated, this, &LanguageDropDownButton::onLanguageChanged);
}

void LanguageDropDownButton::changeEvent(QEvent *event) {
    QComboBox::changeEvent(event);
    if (event->type() == QEvent::LocaleChange || event->type() == QEvent::LayoutDirectionChange) readLanguage();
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
