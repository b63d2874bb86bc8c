#include "features/auth/data/auth_local.h"

#include <nlohmann/json.hpp>

#include "core/models/json_parse.h"
#include "core/models/json_read.h"
#include "core/providers/storage_providers.h"
#include "core/utils/logger.h"
#include "state/clock_provider.h"
#include "state/within_time.h"

namespace {

using Json = nlohmann::ordered_json;

const QString kSessionKey = QStringLiteral("session");
const QString kTokenKey = QStringLiteral("session_token");

// The stored "session" text as an object holding a readable "user"; throws
// JsonReadError otherwise. Only key names reach the error's message.
Json decodeRecord(const QString &text) {
    std::optional<Json> parsed = jsonparse::parse(text);
    if (!parsed) throw JsonReadError("\"session\" is not readable JSON");
    Json record = std::move(*parsed);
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

namespace authlocal_detail {

// Reads the token into the copy, unless a newer load, save or clear began
// meanwhile; once the start has gone on without it (`late` set), a token it
// brings is announced. Never fails: a failed read is logged and leaves the
// copy empty.
QCoro::Task<> readToken(std::shared_ptr<SecureStore> store, std::shared_ptr<SessionTokenCopy> copy,
                        quint64 generation, std::shared_ptr<bool> late) {
    std::optional<QString> token;
    try {
        QCoro::Task<std::optional<QString>> reading = store->read(kTokenKey);
        token = nonEmpty(co_await std::move(reading));
    } catch (const SecureStoreLockedError &) {
        // The record is kept: the keyring may be open next time.
        Logger::e(QStringLiteral("The keyring is locked, so the session token cannot be read; starting signed out"));
    } catch (const std::exception &) {
        // The record is kept: a store that fails now may work next time.
        Logger::e(QStringLiteral("Could not read the session token; starting signed out"));
    }
    if (copy->generation != generation) co_return;
    copy->token = token;
    if (*late && token) {
        Logger::i(QStringLiteral("The session token came after the start; signing in with it"));
        if (copy->onLateSession) copy->onLateSession();
    }
}

// Moves a token from an old record into the secure store, then rewrites the
// record without it. Never fails: a failure is logged and the old record
// stays for the next start.
QCoro::Task<> moveToken(std::shared_ptr<SecureStore> store, std::shared_ptr<PreferencesStore> preferences, QString token,
                        QString recordWithoutToken) {
    try {
        QCoro::Task<void> writing = store->write(kTokenKey, token);
        co_await std::move(writing);
    } catch (const std::exception &) {
        Logger::e(QStringLiteral("Could not move the session token to the secure store"));
        co_return;
    }
    QCoro::Task<bool> rewriting = preferences->setString(kSessionKey, recordWithoutToken);
    if (!co_await std::move(rewriting)) Logger::e(QStringLiteral("Could not rewrite the stored session without its token"));
}

} // namespace authlocal_detail

const state::Provider<std::shared_ptr<SessionTokenCopy>> sessionTokenCopyProvider(
    [](state::Ref) { return std::make_shared<SessionTokenCopy>(); }, state::Disposal::KeepAlive);

const state::Provider<std::shared_ptr<AuthLocal>> authLocalProvider([](state::Ref ref) -> std::shared_ptr<AuthLocal> {
    return std::make_shared<AuthLocalImpl>(ref.watch(preferencesStoreProvider), ref.watch(secureStoreProvider),
                                           ref.watch(sessionTokenCopyProvider), ref.read(state::clockProvider));
});

AuthLocalImpl::AuthLocalImpl(std::shared_ptr<PreferencesStore> preferences, std::shared_ptr<SecureStore> secureStore,
                             std::shared_ptr<SessionTokenCopy> tokenCopy, std::shared_ptr<state::Clock> clock)
    : m_preferences(std::move(preferences)), m_secureStore(std::move(secureStore)), m_tokenCopy(std::move(tokenCopy)),
      m_clock(clock ? std::move(clock) : std::make_shared<state::RealClock>()) {}

// The coroutines below keep their own references to the stores, so nothing
// they touch after an await depends on this object still being alive.
QCoro::Task<std::optional<AuthData>> AuthLocalImpl::loadSession() {
    auto preferences = m_preferences;
    auto secureStore = m_secureStore;
    auto tokenCopy = m_tokenCopy;
    auto clock = m_clock;
    tokenCopy->token.reset();
    const quint64 generation = ++tokenCopy->generation;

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
        // the next start; this run uses its token either way, and does not
        // wait long for a store that keeps it waiting.
        const QString token = QString::fromStdString(old->get<std::string>());
        tokenCopy->token = nonEmpty(token);
        QCoro::Task<> moving = authlocal_detail::moveToken(secureStore, preferences, token, encodeRecord(record["user"]));
        QCoro::Task<bool> waiting = state::finishedWithin(clock, kTokenReadBound, std::move(moving));
        if (!co_await std::move(waiting))
            Logger::e(QStringLiteral("The secure store did not answer within %1 ms; the session token is moved to it "
                                     "once it answers")
                          .arg(kTokenReadBound.count()));
    } else {
        // A store that keeps the start waiting (a locked keyring asking for
        // its password) is waited for only so long; its answer still counts
        // when it comes.
        auto late = std::make_shared<bool>(false);
        QCoro::Task<> reading = authlocal_detail::readToken(secureStore, tokenCopy, generation, late);
        QCoro::Task<bool> waiting = state::finishedWithin(clock, kTokenReadBound, std::move(reading));
        if (!co_await std::move(waiting)) {
            *late = true;
            tokenCopy->awaitedAtStart = true;
            Logger::e(QStringLiteral("The secure store did not answer within %1 ms; starting signed out, the stored "
                                     "session is kept and signs in once the store answers")
                          .arg(kTokenReadBound.count()));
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
    ++tokenCopy->generation;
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
    ++m_tokenCopy->generation;
    co_await secureStore->remove(kTokenKey);
    if (!co_await std::move(removing)) throw SessionStorageError("the stored session could not be removed");
}

QCoro::Task<void> AuthLocalImpl::updateCurrentUser(User user) {
    if (!getSession()) co_return;
    auto preferences = m_preferences;
    QCoro::Task<bool> saving = preferences->setString(kSessionKey, encodeRecord(user.toJson()));
    if (!co_await std::move(saving)) throw SessionStorageError("the session could not be stored");
}
