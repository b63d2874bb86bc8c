/*
 * Gives the gallery site settings from a value passed in, which build returns as ready data at
 * once.
 */
#pragma once

#include "features/global_config/presentation/providers/global_config_notifier.h"

namespace gallery {

// Site settings as loaded, never fetched.
class FixedSiteSettings final : public GlobalConfigNotifier {
public:
    explicit FixedSiteSettings(GlobalConfigResponse settings) : m_settings(std::move(settings)) {}
    state::AsyncValue<GlobalConfigResponse> build() override {
        return state::AsyncValue<GlobalConfigResponse>::data(m_settings);
    }

protected:
    // Empty, so nothing runs after the build.
    void didBuild() override {}

private:
    GlobalConfigResponse m_settings;
};

} // namespace gallery
