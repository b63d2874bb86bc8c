#pragma once

#include <optional>

#include <QLocale>
#include <QString>

class QWidget;

// The phone input's own texts, English and Arabic; it needs no catalogue.
class PhoneInputLocalizations {
public:
    explicit PhoneInputLocalizations(QLocale locale) : m_locale(std::move(locale)) {}

    QLocale locale() const { return m_locale; }

    QString phoneNumberHint() const;
    QString selectCountry() const;
    QString searchCountryOrCode() const;
    QString noCountriesFound() const;

    // The texts for `context`'s language when it sits inside a scope the
    // delegate was installed on, else none.
    static std::optional<PhoneInputLocalizations> of(const QWidget *context);

private:
    bool isArabic() const;

    QLocale m_locale;
};

// Makes a widget tree a scope of the phone input's texts.
class PhoneInputLocalizationsDelegate {
public:
    PhoneInputLocalizationsDelegate() = delete;

    // English and Arabic, whatever the script or country.
    static bool isSupported(const QLocale &locale);
    static PhoneInputLocalizations load(const QLocale &locale) { return PhoneInputLocalizations(locale); }
    static bool shouldReload() { return false; }

    static void install(QWidget *scope);
    static bool isInstalled(const QWidget *scope);
};

// The texts the phone input shows in `context`: its localizations, or the
// fixed English ones when no scope provides them.
struct PhoneInputTexts {
    QString phoneNumberHint;
    QString selectCountry;
    QString searchCountryOrCode;
    QString noCountriesFound;

    static PhoneInputTexts of(const QWidget *context);
};
