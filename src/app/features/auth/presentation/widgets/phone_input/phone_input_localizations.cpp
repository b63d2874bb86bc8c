/*
 * Chooses the phone input's texts by walking from a widget up its parents to one marked by
 * install, which sets a boolean dynamic property. Inside a marked tree with an English or Arabic
 * locale, the texts follow the asking widget's own locale. Otherwise PhoneInputTexts falls back to
 * fixed English strings.
 */
#include "features/auth/presentation/widgets/phone_input/phone_input_localizations.h"

#include <QWidget>

using namespace Qt::StringLiterals;

namespace {
constexpr char kScopeProperty[] = "norvelanta.phoneInputLocalizations";
}

// Any Arabic locale, whatever its country or script, gives the Arabic texts; every other language
// gets English.
bool PhoneInputLocalizations::isArabic() const { return m_locale.language() == QLocale::Arabic; }

QString PhoneInputLocalizations::phoneNumberHint() const { return isArabic() ? u"رقم الهاتف"_s : u"Phone number"_s; }

QString PhoneInputLocalizations::selectCountry() const { return isArabic() ? u"اختر الدولة"_s : u"Select country"_s; }

QString PhoneInputLocalizations::searchCountryOrCode() const {
    return isArabic() ? u"ابحث عن دولة أو رمز"_s : u"Search country or code"_s;
}

QString PhoneInputLocalizations::noCountriesFound() const {
    return isArabic() ? u"لم يتم العثور على دول"_s : u"No countries found"_s;
}

std::optional<PhoneInputLocalizations> PhoneInputLocalizations::of(const QWidget *context) {
    // A null context skips the loop and gives none.
    for (const QWidget *widget = context; widget != nullptr; widget = widget->parentWidget()) {
        if (PhoneInputLocalizationsDelegate::isInstalled(widget)) {
            // Uses the context's locale, not the marked widget's. An unsupported language gives
            // none even inside a scope.
            if (!PhoneInputLocalizationsDelegate::isSupported(context->locale())) return std::nullopt;
            return PhoneInputLocalizationsDelegate::load(context->locale());
        }
    }
    return std::nullopt;
}

bool PhoneInputLocalizationsDelegate::isSupported(const QLocale &locale) {
    return locale.language() == QLocale::English || locale.language() == QLocale::Arabic;
}

void PhoneInputLocalizationsDelegate::install(QWidget *scope) { scope->setProperty(kScopeProperty, true); }

bool PhoneInputLocalizationsDelegate::isInstalled(const QWidget *scope) {
    // A property that was never set converts to false.
    return scope->property(kScopeProperty).toBool();
}

PhoneInputTexts PhoneInputTexts::of(const QWidget *context) {
    if (const auto texts = PhoneInputLocalizations::of(context)) {
        return {texts->phoneNumberHint(), texts->selectCountry(), texts->searchCountryOrCode(),
                texts->noCountriesFound()};
    }
    return {u"Phone number"_s, u"Select Country"_s, u"Search country or code"_s, u"No countries found"_s};
}
