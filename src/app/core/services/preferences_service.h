#pragma once

#include <memory>

#include <QCoroTask>

#include "core/services/preferences_store.h"
#include "state/providers.h"

// The app's own flags kept in the preference store.
class PreferencesService {
public:
    virtual ~PreferencesService() = default;

    // True once the onboarding was skipped or finished; false when the flag
    // is absent or unreadable.
    virtual bool isOnboardingSeen() const = 0;
    // Stores true under "onboarding_seen"; fails when the store cannot save.
    virtual QCoro::Task<void> setOnboardingSeen() = 0;

    // The videos' sound, kept across lessons and runs: a level from 0 to
    // 100 (100 when absent or unreadable) and whether it is muted.
    virtual int videoVolume() const = 0;
    virtual bool videoMuted() const = 0;
    // Fails when the store cannot save.
    virtual QCoro::Task<void> setVideoVolume(int level, bool muted) = 0;
};

class PreferencesServiceImpl final : public PreferencesService {
public:
    static constexpr const char *kOnboardingSeenKey = "onboarding_seen";
    static constexpr const char *kVideoVolumeKey = "video_volume";
    static constexpr const char *kVideoMutedKey = "video_muted";

    explicit PreferencesServiceImpl(std::shared_ptr<PreferencesStore> store);

    bool isOnboardingSeen() const override;
    QCoro::Task<void> setOnboardingSeen() override;
    int videoVolume() const override;
    bool videoMuted() const override;
    QCoro::Task<void> setVideoVolume(int level, bool muted) override;

private:
    std::shared_ptr<PreferencesStore> m_store;
};

// Kept alive; built over the opened preference store.
extern const state::Provider<std::shared_ptr<PreferencesService>> preferencesServiceProvider;

// Stores the flag without anyone waiting for it: a failure is only logged,
// and the next start shows the onboarding again.
void markOnboardingSeen(std::shared_ptr<PreferencesService> service);
