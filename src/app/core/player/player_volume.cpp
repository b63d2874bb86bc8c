/*
 * Holds the video volume level and mute as app-wide state, read from the preferences at first and
 * written back after each change. Every change passes through publish, which ignores one that
 * changes nothing and starts a store that runs on its own and only logs its failures. Without a
 * preferences service the volume starts at the default and lives for the run only.
 */
#include "core/player/player_volume.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

#include "core/services/preferences_service.h"
#include "core/utils/logger.h"

const state::NotifierProvider<PlayerVolumeNotifier> playerVolumeProvider(state::Disposal::KeepAlive);

namespace {

// The service and the volume are taken by value, so the coroutine keeps its own copies across the
// await.
QCoro::Task<> storeVolume(std::shared_ptr<PreferencesService> service, PlayerVolume volume) {
    try {
        co_await service->setVideoVolume(volume.level, volume.muted);
    } catch (const std::exception &error) {
        Logger::e(QStringLiteral("Could not store the video volume: ") + QString::fromUtf8(error.what()));
    }
}

} // namespace

std::shared_ptr<PreferencesService> PlayerVolumeNotifier::service() const {
    try {
        return ref().read(preferencesServiceProvider);
    } catch (const std::exception &error) {
        // No store (a tool's container): the level lives for the run only.
        Logger::e(QStringLiteral("No preferences for the video volume: ") + QString::fromUtf8(error.what()));
        return nullptr;
    }
}

PlayerVolume PlayerVolumeNotifier::build() {
    const std::shared_ptr<PreferencesService> preferences = service();
    // No store: the default volume.
    if (preferences == nullptr) return PlayerVolume{};
    return PlayerVolume{preferences->videoVolume(), preferences->videoMuted()};
}

void PlayerVolumeNotifier::setLevel(int level) {
    PlayerVolume next = state();
    // setLevel(130) stores 100 and setLevel(-5) stores 0; any level above 0 also unmutes.
    next.level = std::clamp(level, 0, 100);
    if (next.level > 0) next.muted = false;
    publish(next);
}

void PlayerVolumeNotifier::step(int steps) {
    // Negative steps lower the volume; setLevel clamps the result.
    setLevel(state().level + steps * kStep);
}

void PlayerVolumeNotifier::toggleMute() {
    PlayerVolume next = state();
    next.muted = !next.muted;
    publish(next);
}

void PlayerVolumeNotifier::publish(PlayerVolume volume) {
    // An unchanged volume neither notifies nor writes to the store.
    if (volume == state()) return;
    setState(volume);
    // The returned task is discarded; the write completes on its own.
    if (std::shared_ptr<PreferencesService> preferences = service()) (void)storeVolume(std::move(preferences), volume);
}
