#include "core/config/app_config.h"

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
    const QString fromEnvironment = qEnvironmentVariable("NORVELANTA_BASE_URL").trimmed();
    if (!fromEnvironment.isEmpty()) {
        if (isAcceptableBaseUrl(fromEnvironment))
            return fromEnvironment;
        Logger::e(QStringLiteral("NORVELANTA_BASE_URL is not an acceptable base URL; using the built-in one"));
    }
    return QStringLiteral(NORVELANTA_DEFAULT_BASE_URL);
}

QString chooseBaseUrl(const QString &candidate)
{
    const QString trimmed = candidate.trimmed();
    if (!trimmed.isEmpty() && isAcceptableBaseUrl(trimmed))
        return trimmed;
    return defaultBaseUrl();
}

} // namespace AppConfig
