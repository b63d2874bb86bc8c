/*
 * Reads the meeting profile from the web module, loaded on first read. The result is null when the
 * module won't load, and KeepAlive keeps the profile for the whole run.
 */
#include "features/courses/presentation/meeting/meeting_web_profile.h"

#include "core/modules/module_loader.h"
#include "core/modules/shared_gl_context.h"
#include "core/modules/web_module.h"

const state::Provider<std::shared_ptr<QWebEngineProfile>> meetingWebProfileProvider(
    [](state::Ref ref) -> std::shared_ptr<QWebEngineProfile> {
        WebModule *web = loadWebModule(*ref.read(appModulesProvider));
        return web != nullptr ? web->createMeetingProfile() : nullptr;
    },
    state::Disposal::KeepAlive);
