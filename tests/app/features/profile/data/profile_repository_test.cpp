/*
 * Checks the profile repository's update call against a fixture server. It covers how the
 * multipart form is built from UpdateProfileParams and how failures surface as ErrorHandler
 * exceptions carrying a code. The local Harness builds a container whose base URL, HTTP settings,
 * preferences store and secure store are overridden. `save` reads the repository from that
 * container and runs the update to completion. `writeFile` puts test photos in a temporary folder.
 */
#include <optional>
#include <string>

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/api/error_handler.h"
#include "core/providers/api_providers.h"
#include "core/providers/storage_providers.h"
#include "core/services/in_memory_secure_store.h"
#include "core/services/preferences_store.h"
#include "features/profile/data/profile_repository.h"
#include "state/state.h"
#include "support/fixture_server.h"
#include "support/profile_editing_test_support.h"
#include "support/run_task.h"
#include "support/api_test_support.h"

using norvelanta::fixture::Reply;
using norvelanta::fixture::Server;
using norvelanta::test::runTask;
using Json = nlohmann::ordered_json;
using profile_editing_test::userJson;

namespace {

struct Harness {
    explicit Harness(const std::string &baseUrl)
        : container({baseUrlProvider.overrideWithValue(QString::fromStdString(baseUrl)),
                     httpClientSettingsProvider.overrideWithValue(api_test::Harness::patient()),
                     preferencesStoreProvider.overrideWithValue(
                         PreferencesStore::open(dir.filePath(QStringLiteral("prefs.json")))),
                     secureStoreProvider.overrideWithValue(
                         std::static_pointer_cast<SecureStore>(std::make_shared<InMemorySecureStore>()))}) {}
    // Returns the parsed answer and lets any thrown ErrorHandler reach the test.
    UpdateProfileResponse save(UpdateProfileParams params) {
        // Read right before the call, as the notifier does.
        return runTask(container.read(profileRepositoryProvider)->updateProfile(std::move(params)));
    }
    // Declared before `container`, so it exists when the container's initializer takes a path
    // inside it.
    QTemporaryDir dir;
    state::Container container;
};

// On a failed open or short write it records a test failure but still returns the path.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << name.toStdString();
    return path;
}

} // namespace

TEST(ProfileForm, TheFormHoldsTheNameAsTypedAndThePhotoOnlyWhenPicked) {
    Server server;
    server.reply("PUT", "/api/v1/profile/update",
                 Reply::json(Json{{"message", "Profile updated"},
                                  {"data", userJson("Salma N", "https://cdn.example.com/u/7-v2.png")}}
                                 .dump()));
    Harness h(server.baseUrl());
    QTemporaryDir dir;
    // The length is passed so every byte of the literal is kept, not cut at its first zero byte.
    const QByteArray photoBytes("\x89PNG\r\n\x1a\n\0\x01\x02 not quite a picture", 32);
    const QString plain = writeFile(dir, QStringLiteral("me.png"), photoBytes);
    // A file name holding quotes, a line feed and a carriage return, which the form must send
    // escaped.
    const QString awkward = writeFile(dir, QStringLiteral("my \"best\"\nshot\r.jpg"), QByteArray("jpeg-bytes"));

    struct Case {
        const char *what;
        QString name;
        std::optional<QString> image;
        std::string sentFilename; // empty: no file part
        QByteArray sentBytes;
    };
    // An empty name and padded spaces are sent unchanged. In the file name a quote becomes %22, a
    // line feed %0A and a carriage return %0D.
    const Case cases[] = {
        {"no photo", QStringLiteral("Salma N"), std::nullopt, {}, {}},
        {"photo", QStringLiteral("Salma N"), plain, "me.png", photoBytes},
        {"empty name", QString(), std::nullopt, {}, {}},
        {"spaces kept", QStringLiteral("  Salma  "), plain, "me.png", photoBytes},
        {"quote and line breaks in the file name", QStringLiteral("Salma"), awkward, "my %22best%22%0Ashot%0D.jpg",
         QByteArray("jpeg-bytes")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared per case, so the count and the last request belong to this save alone.
        server.clearRequests();
        const UpdateProfileResponse answer = h.save(UpdateProfileParams{c.name, c.image});
        EXPECT_EQ(answer.message, QStringLiteral("Profile updated"));
        EXPECT_EQ(answer.data.image, QStringLiteral("https://cdn.example.com/u/7-v2.png"));

        ASSERT_EQ(server.requestCount(), 1u);
        const auto request = *server.lastRequest();
        EXPECT_EQ(request.method, "PUT");
        EXPECT_EQ(request.path, "/api/v1/profile/update");
        // rfind at position 0 checks the header starts with this prefix.
        EXPECT_EQ(request.header("content-type").value_or("").rfind("multipart/form-data; boundary=", 0), 0u);
        // The name part always comes first; the image part follows only when a photo was picked.
        const size_t expectedParts = c.sentFilename.empty() ? 1 : 2;
        ASSERT_EQ(request.parts.size(), expectedParts);
        EXPECT_EQ(request.parts[0].name, "name");
        EXPECT_EQ(request.parts[0].filename, "");
        EXPECT_EQ(request.parts[0].content, c.name.toStdString());
        if (expectedParts == 2) {
            EXPECT_EQ(request.parts[1].name, "image");
            EXPECT_EQ(request.parts[1].filename, c.sentFilename);
            EXPECT_EQ(request.parts[1].content, c.sentBytes.toStdString());
        }
    }
}

TEST(ProfileForm, FailuresComeAsErrorHandler) {
    Server server;
    Harness h(server.baseUrl());
    QTemporaryDir dir;
    const QString photo = writeFile(dir, QStringLiteral("me.png"), QByteArray("bytes"));
    const QString missing = dir.filePath(QStringLiteral("gone.png"));

    struct Case {
        const char *what;
        std::optional<Reply> reply; // none: nothing may reach the server
        std::optional<QString> image;
        int code;
        QString message; // empty: not checked
    };
    // -7 is expected for the unreadable photo and for malformed answers. A 422 keeps the server's
    // status and message.
    const Case cases[] = {
        {"unreadable photo", std::nullopt, missing, -7, {}},
        {"name refused", Reply::json(R"({"message":"The name field is required."})", 422), std::nullopt, 422,
         QStringLiteral("The name field is required.")},
        {"answer without data", Reply::json(R"({"message":"Profile updated"})"), photo, -7, {}},
        {"data not an object", Reply::json(R"({"message":"Profile updated","data":"x"})"), std::nullopt, -7, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        server.clearRequests();
        // Only cases with a reply set the route; the first case runs with no route set.
        if (c.reply) server.reply("PUT", "/api/v1/profile/update", *c.reply);
        try {
            h.save(UpdateProfileParams{QStringLiteral("Salma"), c.image});
            // Reached only if the save returned instead of throwing.
            ADD_FAILURE() << "the save succeeded";
        } catch (const ErrorHandler &error) {
            EXPECT_EQ(error.failure().code, c.code);
            if (!c.message.isEmpty()) {
                EXPECT_EQ(error.failure().message, c.message);
            }
        }
        // The unreadable photo is refused before anything is sent, so that case counts 0 requests.
        EXPECT_EQ(server.requestCount(), c.reply ? 1u : 0u);
    }
}
