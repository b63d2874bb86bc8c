/*
 * Declares the language repository: the interface the notifier reads and writes the code through,
 * the implementation over LocalizationLocal, and the provider that builds it from the local
 * store's provider.
 */
#pragma once

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

#include "features/localization/data/localization_local.h"
#include "state/providers.h"

// The stored language code; every failure comes out as an ErrorHandler.
class LocalizationRepository {
public:
    virtual ~LocalizationRepository() = default;

    virtual std::optional<QString> getLocale() const = 0;
    virtual QCoro::Task<void> setLocale(QString code) = 0;
};

class LocalizationRepositoryImpl : public LocalizationRepository {
public:
    explicit LocalizationRepositoryImpl(std::shared_ptr<LocalizationLocal> local);

    std::optional<QString> getLocale() const override;
    QCoro::Task<void> setLocale(QString code) override;

private:
    // Shared with the provider that made it; setLocale takes its own copy for the length of a
    // write.
    std::shared_ptr<LocalizationLocal> local_;
};

extern const state::Provider<std::shared_ptr<LocalizationRepository>> localizationRepositoryProvider;
