#include "features/localization/presentation/localization_notifier.h"

// Provisional: English, in memory only, until the stored choice is in place.
QString LocalizationNotifier::build() { return QStringLiteral("en"); }

QCoro::Task<void> LocalizationNotifier::setLocale(QString code) {
    setState(std::move(code));
    co_return;
}

QCoro::Task<void> LocalizationNotifier::toEn() { return setLocale(QStringLiteral("en")); }
QCoro::Task<void> LocalizationNotifier::toAr() { return setLocale(QStringLiteral("ar")); }
bool LocalizationNotifier::isEn() const { return state() == QStringLiteral("en"); }
QString LocalizationNotifier::getLocale() { return state(); }

const state::NotifierProvider<LocalizationNotifier> localizationNotifierProvider(state::Disposal::KeepAlive);
