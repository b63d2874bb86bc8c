/*
 * Provides shared fixtures for auth tests. It holds JSON payloads shaped like the API's user and
 * instructor records, and a User parsed from the user payload with an optional name. It also holds
 * Stores, which sets up a temporary preferences file and an in-memory secure store and hands out
 * containers that inject both.
 */
#pragma once

#include <memory>

#include <QTemporaryDir>
#include <nlohmann/json.hpp>

#include "core/providers/storage_providers.h"
#include "core/services/in_memory_secure_store.h"
#include "core/services/preferences_store.h"
#include "features/auth/models/user.h"
#include "state/container.h"

namespace auth_test {

using Json = nlohmann::ordered_json;

// The code and instructor fields are explicit JSON nulls rather than absent keys.
inline Json userJson() {
    return Json{{"id", 7},
                {"email", "salma@example.com"},
                {"name", "Salma"},
                {"phone_key", "+20"},
                {"phone", "1001234567"},
                {"image", "https://cdn.example.com/u/7.png"},
                {"student_instructor_code", nullptr},
                {"instructor_info", nullptr}};
}

inline Json instructorJson() {
    return Json{{"id", 3},
                {"title", "Dr."},
                {"email", "nour@example.com"},
                {"name", "Nour"},
                {"phone_key", "+966"},
                {"phone", "500000000"},
                {"full_phone", "+966500000000"},
                {"image", "https://cdn.example.com/i/3.png"},
                {"courses_count", 4},
                {"enrollments_count", 120},
                {"ratings", 4.5},
                {"instructor_code", "NOUR-3"}};
}

// Parses the fixture and then replaces only the name, so tests can tell users apart while every
// other field stays as in userJson.
inline User user(const QString &name = QStringLiteral("Salma")) {
    User u = User::fromJson(userJson());
    u.name = name;
    return u;
}

// A temporary preference file, an in-memory secure store and a container
// over both, as the entry sequence sets them up.
struct Stores {
    // Declared first because members initialise in declaration order: the directory must exist
    // before path is taken from it and the store is opened.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("preferences.json"));
    std::shared_ptr<PreferencesStore> preferences = PreferencesStore::open(path);
    std::shared_ptr<InMemorySecureStore> secure = std::make_shared<InMemorySecureStore>();

    // Every container made here shares the same two stores, so what one writes the next can read.
    std::unique_ptr<state::Container> container() const {
        return std::make_unique<state::Container>(std::vector<state::Override>{
            preferencesStoreProvider.overrideWithValue(preferences),
            secureStoreProvider.overrideWithValue(std::static_pointer_cast<SecureStore>(secure))});
    }
    // What a restart would see on disk.
    std::shared_ptr<PreferencesStore> reopened() const { return PreferencesStore::open(path); }
};

} // namespace auth_test
