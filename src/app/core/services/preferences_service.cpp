#include "core/services/preferences_service.h"

#include <algorithm>
#include <stdexcept>

#include "core/providers/storage_providers.h"
#include "core/utils/logger.h"

PreferencesServiceImpl::PreferencesServiceImpl(std::shared_ptr<PreferencesStore> store) : m_store(std::move(store)) {}

bool PreferencesServiceImpl::isOnboardingSeen() const {
    try {
        return m_store->getBool(QString::fromLatin1(kOnboardingSeenKey)).value_or(false);
    } catch (const PreferenceTypeError &) {
        // Something else wrote the key: the onboarding is shown again and the
        // flag rewritten at its end.
        Logger::e(QStringLiteral("The onboarding flag is not a boolean; treating it as unset"));
        return false;
    }
}

// The writes are queued at once and finish without the store: a call
// waiting for them does not keep it (and its writer's thread) alive, so that
// the store can go, and its writer finish them, while they are under way.
QCoro::Task<void> PreferencesServiceImpl::setOnboardingSeen() {
    QCoro::Task<bool> saving = m_store->setBool(QString::fromLatin1(kOnboardingSeenKey), true);
    if (!co_await std::move(saving)) throw std::runtime_error("the onboarding flag could not be saved");
}

int PreferencesServiceImpl::videoVolume() const {
    try {
        const std::optional<qint64> level = m_store->getInt(QString::fromLatin1(kVideoVolumeKey));
        return level ? int(std::clamp<qint64>(*level, 0, 100)) : 100;
    } catch (const PreferenceTypeError &) {
        return 100;
    }
}

bool PreferencesServiceImpl::videoMuted() const {
    try {
        return m_store->getBool(QString::fromLatin1(kVideoMutedKey)).value_or(false);
    } catch (const PreferenceTypeError &) {
        return false;
    }
}

QCoro::Task<void> PreferencesServiceImpl::setVideoVolume(int level, bool muted) {
    // Both writes are queued before either is awaited, so the file goes from
    // one whole setting to the next in the order they were made; awaiting in
    // between let a later setting's level land before an earlier one's mute.
    QCoro::Task<bool> savingLevel = m_store->setInt(QString::fromLatin1(kVideoVolumeKey), std::clamp(level, 0, 100));
    QCoro::Task<bool> savingMute = m_store->setBool(QString::fromLatin1(kVideoMutedKey), muted);
    const bool levelSaved = co_await std::move(savingLevel);
    const bool muteSaved = co_await std::move(savingMute);
    if (!levelSaved || !muteSaved) throw std::runtime_error("the video volume could not be saved");
}

const state::Provider<std::shared_ptr<PreferencesService>> preferencesServiceProvider(
    [](state::Ref ref) -> std::shared_ptr<PreferencesService> {
        return std::make_shared<PreferencesServiceImpl>(ref.watch(preferencesStoreProvider));
    },
    state::Disposal::KeepAlive);

namespace {
QCoro::Task<> storeFlag(std::shared_ptr<PreferencesService> service) {
    try {
        co_await service->setOnboardingSeen();
    } catch (const std::exception &error) {
        Logger::e(QStringLiteral("Could not store the onboarding flag: ") + QString::fromUtf8(error.what()));
    }
}
} // namespace

void markOnboardingSeen(std::shared_ptr<PreferencesService> service) {
    storeFlag(std::move(service));
}
