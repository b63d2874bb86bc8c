#pragma once

#include <memory>

#include "state/providers.h"

class QWebEngineProfile;

// The meeting view's own browser profile, stored on disk under the app's data
// folder so that a sign-in to the meeting service survives a restart. Kept
// for the whole run: two profiles of one storage name must never live at once.
extern const state::Provider<std::shared_ptr<QWebEngineProfile>> meetingWebProfileProvider;
