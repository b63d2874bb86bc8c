#pragma once

#include <memory>

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include "core/services/secure_store.h"
#include "state/clock.h"
#include "state/container.h"

// Where the entry sequence finds its stores. The defaults are the run's own;
// tests point them at a temporary file and a store in memory.
struct EntryOptions {
    QString preferencesPath;                  // empty: PreferencesStore::defaultPath()
    std::shared_ptr<SecureStore> secureStore; // null: the system keychain
    QStringList arguments = {};               // the launch arguments (a link, say)
    std::shared_ptr<state::Clock> clock = {}; // null: the real one
    QString downloadsFolder = {};             // empty: the run's own
};

// The asynchronous start-up before the root widget runs, in order: open the
// preference store over the run's file writer and make the container with
// both as overrides, wait for
// the toast service, wait for the stored session to load (a secure store
// that keeps it waiting is waited for only a few seconds). The container is
// made before the toast service starts because the service lives in it; only
// the order of what is awaited matters to the rest of the app. A failing step
// ends the sequence with its exception. Meanwhile a worker removes the
// temporary files of downloads an earlier run left behind, and, when the
// preferences (which hold the downloads lists) were damaged, the downloads
// folder they listed.
QCoro::Task<std::unique_ptr<state::Container>> runEntrySequence(EntryOptions options);
