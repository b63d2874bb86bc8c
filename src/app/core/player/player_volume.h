#pragma once

#include <memory>

#include "state/notifier.h"
#include "state/providers.h"

class PreferencesService;

// The videos' sound: a level from 0 to 100 and the mute.
struct PlayerVolume {
    int level = 100;
    bool muted = false;

    bool operator==(const PlayerVolume &) const = default;
};

// The one volume of both video screens, read from the preferences at the
// first use and stored at every change (started, not awaited: a failure is
// only logged and the next run starts from what was stored).
class PlayerVolumeNotifier final : public state::Notifier<PlayerVolume> {
public:
    static constexpr int kStep = 5;

    PlayerVolume build() override;

    // Clamped to 0..100; a level above 0 also ends the mute.
    void setLevel(int level);
    // `steps` of kStep up (positive) or down.
    void step(int steps);
    void toggleMute();

private:
    std::shared_ptr<PreferencesService> service() const;
    void publish(PlayerVolume volume);
};

extern const state::NotifierProvider<PlayerVolumeNotifier> playerVolumeProvider;
