#pragma once

#include <QString>

#include "core/services/folder_entry.h"
#include "state/providers.h"

// The folder of offline downloads: "downloads" in the app's data folder.
// Tests override it.
extern const state::Provider<QString> downloadsFolderProvider;

