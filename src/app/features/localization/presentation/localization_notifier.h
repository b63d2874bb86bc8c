#pragma once

#include <QCoroTask>
#include <QString>

#include "state/notifier.h"
#include "state/providers.h"

// The interface language: "en" or "ar" (a stored code is used as it is),
// "en" when nothing usable is stored. Kept alive for the whole run.
class LocalizationNotifier : public state::Notifier<QString> {
public:
    QString build() override;

    // Publishes the code at once, before the store is written; completes
    // when it is stored, or with the repository's ErrorHandler.
    QCoro::Task<void> setLocale(QString code);
    QCoro::Task<void> toEn();
    QCoro::Task<void> toAr();
    bool isEn() const;
    // The stored code, "en" when there is none or it cannot be read.
    QString getLocale();
};

extern const state::NotifierProvider<LocalizationNotifier> localizationNotifierProvider;
