/*
 * Lets a gallery page fix its language. pageLanguage overrides the localization notifier provider
 * so that each build returns the given code. defaultLanguage returns "ar" when the default
 * locale's language is Arabic and "en" for any other language.
 */
#include "page_language.h"

#include <QLocale>

#include "features/localization/presentation/localization_notifier.h"

namespace gallery {

namespace {

class FixedPageLanguage final : public LocalizationNotifier {
public:
    explicit FixedPageLanguage(QString code) : m_code(std::move(code)) {}
    QString build() override { return m_code; }

private:
    QString m_code;
};

} // namespace

state::Override pageLanguage(const QString &code) {
    return localizationNotifierProvider.overrideWith([code] { return std::make_unique<FixedPageLanguage>(code); });
}

QString defaultLanguage() {
    return QLocale().language() == QLocale::Arabic ? QStringLiteral("ar") : QStringLiteral("en");
}

} // namespace gallery
