#pragma once

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

#include "core/services/preferences_store.h"
#include "state/providers.h"

// Where the chosen language code is kept between runs.
class LocalizationLocal {
public:
    virtual ~LocalizationLocal() = default;

    // The stored code, or nothing.
    virtual std::optional<QString> getLocale() const = 0;
    // Completes once the code is stored.
    virtual QCoro::Task<void> setLocale(QString code) = 0;
};

// The code as the text preference "locale".
class LocalizationLocalImpl : public LocalizationLocal {
public:
    static inline const QString key = QStringLiteral("locale");

    explicit LocalizationLocalImpl(std::shared_ptr<PreferencesStore> store);

    // Throws PreferenceTypeError when the entry is not a text.
    std::optional<QString> getLocale() const override;
    // Throws LocaleNotStoredError when the store could not write.
    QCoro::Task<void> setLocale(QString code) override;

private:
    std::shared_ptr<PreferencesStore> store_;
};

// The preference store refused to write the code.
class LocaleNotStoredError : public std::runtime_error {
public:
    LocaleNotStoredError() : std::runtime_error("the language code could not be stored") {}
};

extern const state::Provider<std::shared_ptr<LocalizationLocal>> localizationLocalProvider;
