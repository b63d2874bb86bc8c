/*
 * Chooses the API's base address: a set and acceptable NORVELANTA_BASE_URL wins, then an
 * acceptable candidate, then the address fixed at build time. An address is acceptable only as
 * https, or as http to a loopback host, with a host and no query, fragment or user info.
 */
#include "core/config/app_config.h"

#include <optional>

#include <QHostAddress>
#include <QUrl>

#include "core/utils/logger.h"

#ifndef NORVELANTA_DEFAULT_BASE_URL
#error "NORVELANTA_DEFAULT_BASE_URL must be defined by the build"
#endif

namespace AppConfig {

namespace {

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// The address given at start, when it is set and acceptable.
std::optional<QString> environmentBaseUrl()
{
    const QString fromEnvironment = qEnvironmentVariable("NORVELANTA_BASE_URL").trimmed();
    // An unset or blank variable is silent; only a set but unacceptable one is logged.
    if (fromEnvironment.isEmpty())
        return std::nullopt;
    if (isAcceptableBaseUrl(fromEnvironment))
        return fromEnvironment;
    Logger::e(QStringLiteral("NORVELANTA_BASE_URL is not an acceptable base URL; using the built-in one"));
    return std::nullopt;
}

} // namespace

bool isAcceptableBaseUrl(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || url.hasQuery() || url.hasFragment()
        || !url.userInfo().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QStringLiteral("https"))
        return true;
    return scheme == QStringLiteral("http") && isLoopbackHost(url.host());
}

QString defaultBaseUrl()
{
    return environmentBaseUrl().value_or(QStringLiteral(NORVELANTA_DEFAULT_BASE_URL));
}

QString chooseBaseUrl(const QString &candidate)
{
    // Whoever started the app pointed it somewhere: that wins over any
    // remote or cached value.
    if (std::optional<QString> given = environmentBaseUrl())
        return *given;
    // A blank or unacceptable candidate, such as plain http to a host that is not loopback, falls
    // back to defaultBaseUrl, which checks the environment again before the built-in address.
    const QString trimmed = candidate.trimmed();
    if (!trimmed.isEmpty() && isAcceptableBaseUrl(trimmed))
        return trimmed;
    return defaultBaseUrl();
}

} // namespace AppConfig
