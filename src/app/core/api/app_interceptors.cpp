#include "core/api/app_interceptors.h"

#include <exception>

#include "core/api/http_console.h"
#include "core/routes/app_router.h"
#include "core/utils/logger.h"
#include "features/auth/presentation/session_notifier.h"
#include "features/localization/presentation/localization_notifier.h"

Q_LOGGING_CATEGORY(lcHttp, "norvelanta.http", QtInfoMsg)

namespace {

const QByteArray bearerPrefix = QByteArrayLiteral("Bearer ");

// Closes a keep-alive link when the request that took it settles.
struct KeepAliveWhileInFlight {
    explicit KeepAliveWhileInFlight(state::KeepAliveLink l) : link(std::move(l)) {}
    ~KeepAliveWhileInFlight() { link.close(); }
    state::KeepAliveLink link;
};

std::optional<QString> currentToken(const state::Ref &ref)
{
    const SessionState session = ref.read(sessionNotifierProvider);
    if (!session.authData)
        return std::nullopt;
    return session.authData->token;
}

} // namespace

void AppInterceptors::onRequest(RequestOptions &options)
{
    printHttpConsoleLine(QStringLiteral("REQUEST[%1] => PATH: %2").arg(options.method, options.path));
    if (!ref_.mounted()) {
        // The provider that made this interceptor is gone, so the session
        // and language can no longer be read: refuse rather than send a
        // request without them.
        throw HttpException(HttpErrorKind::Cancelled, options);
    }
    // A reader may hold the consumer after every provider let go of it;
    // the interceptor must still read the session when the answer comes.
    options.inFlight = std::make_shared<KeepAliveWhileInFlight>(ref_.keepAlive());

    const std::optional<QString> token = currentToken(ref_);
    const QString language = ref_.read(localizationNotifierProvider);
    // A request made for one given session carries that session's token.
    if (token && options.header("authorization").isEmpty())
        options.setHeader("authorization", bearerPrefix + token->toUtf8());
    options.setHeader("content-type", "application/json");
    options.setHeader("accept", "application/json");
    options.setHeader("lang", language.toUtf8());
}

void AppInterceptors::onResponse(const HttpResponse &response)
{
    printHttpConsoleLine(
        QStringLiteral("RESPONSE[%1] => PATH: %2").arg(response.statusCode).arg(response.requestOptions.path));
}

void AppInterceptors::onError(const HttpException &error)
{
    const HttpResponse *response = error.response();
    const QString status = response ? QString::number(response->statusCode) : QStringLiteral("null");
    printHttpConsoleLine(QStringLiteral("ERROR[%1] => PATH: %2").arg(status, error.requestOptions().path));

    if (!response || response->statusCode != 401 || !ref_.mounted())
        return;
    const QByteArray sent = error.requestOptions().header("authorization");
    if (!sent.startsWith(bearerPrefix))
        return;
    try {
        // Only the session the request was made for ends: a late 401 to an
        // older token leaves a newer session alone, and of several 401s at
        // once only the first finds its token still current.
        const std::optional<QString> token = currentToken(ref_);
        if (!token || token->toUtf8() != sent.mid(bearerPrefix.size()))
            return;
        const SessionState ending = ref_.read(sessionNotifierProvider);
        ref_.read(endedSessionProvider)->account =
            ending.authData ? std::optional<qint64>(ending.authData->user.id) : std::nullopt;
        // Signed out at once; the stored session is cleared afterwards.
        ref_.notifier(sessionNotifierProvider).clearSessionData();
        // Over the pages open now, for a sign-in of the same account to go
        // back to.
        ref_.read(appRouterProvider)->goKeepingAll(QStringLiteral("/sign_in"));
    } catch (const std::exception &e) {
        Logger::e(QStringLiteral("Ending the session after a 401 failed: %1").arg(QString::fromUtf8(e.what())));
    }
}
