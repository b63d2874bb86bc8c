#include "features/localization/presentation/localization_notifier.h"

#include "core/api/error_handler.h"
#include "core/utils/logger.h"
#include "features/localization/data/localization_repository.h"

QString LocalizationNotifier::build() { return getLocale(); }

QString LocalizationNotifier::getLocale() {
    const auto repository = ref().read(localizationRepositoryProvider);
    try {
        const QString code = repository->getLocale().value_or(QStringLiteral("en"));
        if (code == QStringLiteral("en") || code == QStringLiteral("ar")) return code;
        // The code goes into every request's "lang" header and picks the
        // messages: nothing but the two languages is taken from the file.
        Logger::e(QStringLiteral("stored language is not one of the app's, using English"));
        return QStringLiteral("en");
    } catch (const ErrorHandler &error) {
        // An unreadable entry (not a text) must not stop the app starting.
        Logger::e(QStringLiteral("stored language unreadable, using English: ") + error.failure().message);
        return QStringLiteral("en");
    }
}

QCoro::Task<void> LocalizationNotifier::setLocale(QString code) {
    setState(code);
    const auto repository = ref().read(localizationRepositoryProvider);
    co_await repository->setLocale(std::move(code));
}

QCoro::Task<void> LocalizationNotifier::toEn() { return setLocale(QStringLiteral("en")); }
QCoro::Task<void> LocalizationNotifier::toAr() { return setLocale(QStringLiteral("ar")); }
bool LocalizationNotifier::isEn() const { return state() == QStringLiteral("en"); }

const state::NotifierProvider<LocalizationNotifier> localizationNotifierProvider(state::Disposal::KeepAlive);
