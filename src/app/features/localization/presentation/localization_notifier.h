#pragma once

#include <QCoroTask>
#include <QString>

#include "state/notifier.h"
#include "state/providers.h"

// The interface language: "en" or "ar".
class LocalizationNotifier : public state::Notifier<QString> {
public:
    QString build() override;

    // Sets the state at once, then stores the code.
    QCoro::Task<void> setLocale(QString code);
    QCoro::Task<void> toEn();
    QCoro::Task<void> toAr();
    bool isEn() const;
    QString getLocale();
};

extern const state::NotifierProvider<LocalizationNotifier> localizationNotifierProvider;
