/*
 * Picks out the app's links among command-line arguments. asLink accepts an argument only when it
 * parses strictly as a valid URL whose scheme matches, ignoring case. The constructor keeps the
 * first match among the launch arguments, and receiveArguments emits linkReceived for each match
 * in a later list, in order.
 */
#include "core/services/link_client.h"

#include "core/services/device_services_config.h"

namespace {

std::optional<QUrl> asLink(const QString &argument, const QString &scheme) {
    const QUrl url(argument, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().compare(scheme, Qt::CaseInsensitive) != 0) return std::nullopt;
    return url;
}

} // namespace

LinkClient::LinkClient(QStringList launchArguments, QString scheme)
    : m_scheme(std::move(scheme)), m_initialLink(firstLink(launchArguments, m_scheme)) {}

void LinkClient::receiveArguments(const QStringList &arguments) {
    for (const QString &argument : arguments)
        if (const std::optional<QUrl> link = asLink(argument, m_scheme)) emit linkReceived(*link);
}

std::optional<QUrl> LinkClient::firstLink(const QStringList &arguments, const QString &scheme) {
    for (const QString &argument : arguments)
        if (std::optional<QUrl> link = asLink(argument, scheme)) return link;
    return std::nullopt;
}

const state::Provider<QStringList> launchArgumentsProvider([](state::Ref) { return QStringList(); },
                                                           state::Disposal::KeepAlive);

const state::Provider<std::shared_ptr<LinkClient>> linkClientProvider(
    [](state::Ref ref) {
        return std::make_shared<LinkClient>(ref.read(launchArgumentsProvider), DeviceServicesConfig::linkScheme());
    },
    state::Disposal::KeepAlive);
