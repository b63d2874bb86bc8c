#pragma once

#include <QString>

#include "state/providers.h"

// Where the remote configuration comes from: the fetch endpoint and the
// Firebase project's identity. Built-in values are build settings; each can
// be overridden for a run from the environment (the demo script does):
// NORVELANTA_REMOTE_CONFIG_ENDPOINT, NORVELANTA_FIREBASE_PROJECT_ID,
// NORVELANTA_FIREBASE_APP_ID and NORVELANTA_FIREBASE_API_KEY. The API key is
// a deployment secret: it is sent in the request's query and nowhere else.
struct RemoteConfigSettings {
    // https with a host; plain http only for loopback hosts.
    QString endpoint;
    QString projectId;
    QString appId;
    QString apiKey;
    // The file that keeps the activated values between runs.
    QString cachePath;

    static RemoteConfigSettings fromEnvironment();
    // In the app's data folder.
    static QString defaultCachePath();

    bool operator==(const RemoteConfigSettings &) const = default;
};

extern const state::Provider<RemoteConfigSettings> remoteConfigSettingsProvider;
