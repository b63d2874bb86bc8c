#include "features/auth/data/auth_local.h"

#include <nlohmann/json.hpp>

#include "core/models/json_read.h"
#include "core/providers/storage_providers.h"
#include "core/utils/logger.h"

namespace {

using Json = nlohmann::ordered_json;

const QString kSessionKey = QStringLiteral("session");
const QString kTokenKey = QStringLiteral("session_token");

// The stored "session" text as an object holding a readable "user"; throws
// JsonReadError otherwise. Only key names reach the error's message.
Json decodeRecord(const QString &text) {
    Json record = Json::parse(text.toStdString(), nullptr, /*allow_exceptions=*/false);
    if (record.is_discarded()) throw JsonReadError("\"session\" is not JSON");
    if (!record.is_object()) throw JsonReadError("\"session\" is not an object");
    const auto user = record.find("user");
    if (user == record.end()) throw JsonReadError("\"user\" is missing");
    User::fromJson(*user);
    return record;
}

// The record as it is stored: the user only, never the token.
QString encodeRecord(const Json &user) {
    Json record = Json::object();
    record["user"] = user;
    return QString::fromStdString(record.dump());
}

std::optional<QString> storedRecord(const PreferencesStore &preferences) {
    try {
        return preferences.getString(kSessionKey);
    } catch (const PreferenceTypeError &) {
        throw JsonReadError("\"session\" is not text");
    }
}

std::optional<AuthData> readSession(const PreferencesStore &preferences, const SessionTokenCopy &tokenCopy) {
    if (!tokenCopy.token) return std::nullopt;
    const auto text = storedRecord(preferences);
    if (!text) return std::nullopt;
    const Json record = decodeRecord(*text);
    return AuthData{*tokenCopy.token, User::fromJson(record.at("user"))};
}

std::optional<QString> nonEmpty(std::optional<QString> token) {
    if (token && token->isEmpty()) return std::nullopt;
    return token;
}

} // namespace

const state::Provider<std::shared_ptr<SessionTokenCopy>> sessionTokenCopyProvider(
    [](state::Ref) { return std::make_shared<SessionTokenCopy>(); }, state::Disposal::KeepAlive);

const state::Provider<std::shared_ptr<AuthLocal>> authLocalProvider([](state::Ref ref) -> std::shared_ptr<AuthLocal> {
    return std::make_shared<AuthLocalImpl>(ref.watch(preferencesStoreProvider), ref.watch(secureStoreProvider),
                                           ref.watch(sessionTokenCopyProvider));
});

AuthLocalImpl::AuthLocalImpl(std::shared_ptr<PreferencesStore> preferences, std::shared_ptr<SecureStore> secureStore,
                             std::shared_ptr<SessionTokenCopy> tokenCopy)
    : m_preferences(std::move(preferences)), m_secureStore(std::move(secureStore)), m_tokenCopy(std::move(tokenCopy)) {}

// The coroutines below keep their own references to the stores, so nothing
// they touch after an await depends on this object still being alive.
QCoro::Task<std::optional<AuthData>> AuthLocalImpl::loadSession() {
    auto preferences = m_preferences;
    auto secureStore = m_secureStore;
    auto tokenCopy = m_tokenCopy;
    tokenCopy->token.reset();

    Json record;
    bool unreadable = false;
    try {
        const auto text = storedRecord(*preferences);
        if (!text) co_return std::nullopt;
        record = decodeRecord(*text);
        const auto old = record.find("token");
        if (old != record.end() && !old->is_string()) throw JsonReadError("\"token\" is not text");
    } catch (const JsonReadError &error) {
        Logger::e(QStringLiteral("Stored session is unreadable (%1); starting signed out")
                      .arg(QString::fromUtf8(error.what())));
        unreadable = true;
    }
    if (unreadable) {
        // A record nobody can read would fail every start: drop it and its
        // token, and start signed out.
        QCoro::Task<bool> removing = preferences->remove(kSessionKey);
        if (!co_await std::move(removing)) Logger::e(QStringLiteral("Could not remove the stored session"));
        try {
            co_await secureStore->remove(kTokenKey);
        } catch (const std::exception &) {
            Logger::e(QStringLiteral("Could not remove the stored session token"));
        }
        co_return std::nullopt;
    }

    if (const auto old = record.find("token"); old != record.end()) {
        // A record of an earlier version: move its token to the secure store.
        // Until that succeeds the record is left as it is and tried again at
        // the next start; this run uses its token either way.
        const QString token = QString::fromStdString(old->get<std::string>());
        tokenCopy->token = nonEmpty(token);
        try {
            co_await secureStore->write(kTokenKey, token);
            QCoro::Task<bool> rewriting = preferences->setString(kSessionKey, encodeRecord(record["user"]));
            if (!co_await std::move(rewriting))
                Logger::e(QStringLiteral("Could not rewrite the stored session without its token"));
        } catch (const std::exception &) {
            Logger::e(QStringLiteral("Could not move the session token to the secure store"));
        }
    } else {
        try {
            tokenCopy->token = nonEmpty(co_await secureStore->read(kTokenKey));
        } catch (const std::exception &) {
            // The record is kept: a store that is locked now may open next time.
            Logger::e(QStringLiteral("Could not read the session token; starting signed out"));
            tokenCopy->token.reset();
        }
    }

    try {
        co_return readSession(*preferences, *tokenCopy);
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
}

std::optional<AuthData> AuthLocalImpl::getSession() const { return readSession(*m_preferences, *m_tokenCopy); }

std::optional<QString> AuthLocalImpl::sessionToken() const { return m_tokenCopy->token; }

QCoro::Task<void> AuthLocalImpl::saveSession(AuthData authData) {
    auto preferences = m_preferences;
    auto tokenCopy = m_tokenCopy;
    co_await m_secureStore->write(kTokenKey, authData.token);
    tokenCopy->token = nonEmpty(authData.token);
    QCoro::Task<bool> saving = preferences->setString(kSessionKey, encodeRecord(authData.user.toJson()));
    if (!co_await std::move(saving)) throw SessionStorageError("the session could not be stored");
}

QCoro::Task<void> AuthLocalImpl::clearSession() {
    auto preferences = m_preferences;
    auto secureStore = m_secureStore;
    // Gone from memory at once; the file follows while the token is removed.
    QCoro::Task<bool> removing = preferences->remove(kSessionKey);
    m_tokenCopy->token.reset();
    co_await secureStore->remove(kTokenKey);
    if (!co_await std::move(removing)) throw SessionStorageError("the stored session could not be removed");
}

QCoro::Task<void> AuthLocalImpl::updateCurrentUser(User user) {
    if (!getSession()) co_return;
    auto preferences = m_preferences;
    QCoro::Task<bool> saving = preferences->setString(kSessionKey, encodeRecord(user.toJson()));
    if (!co_await std::move(saving)) throw SessionStorageError("the session could not be stored");
}
