#pragma once

#include <QCoroTask>
#include <QString>

#include "state/notifier.h"
#include "state/providers.h"

// The interface language: "en" or "ar", "en" when nothing usable is stored
// (any other stored code included). Kept alive for the whole run.
class LocalizationNotifier : public state::Notifier<QString> {
public:
    QString build() override;

    // Publishes the code at once, before the store is written; completes
    // when it is stored, or with the repository's ErrorHandler.
    QCoro::Task<void> setLocale(QString code);
    QCoro::Task<void> toEn();
    QCoro::Task<void> toAr();
    bool isEn() const;
    // The stored code when it is "en" or "ar", else "en".
    QString getLocale();
};

extern const state::NotifierProvider<LocalizationNotifier> localizationNotifierProvider;
