#pragma once

#include <memory>
#include <optional>

#include <QObject>
#include <QStringList>
#include <QUrl>

#include "state/providers.h"

// The app's links on the desktop: the launch link is the first command-line
// argument with the app's scheme; later links come from the arguments of a
// second start, which the host hands to the running instance.
class LinkClient : public QObject {
    Q_OBJECT

public:
    LinkClient(QStringList launchArguments, QString scheme);

    std::optional<QUrl> initialLink() const { return m_initialLink; }

    // Arguments of a later start: each link with the app's scheme is emitted.
    void receiveArguments(const QStringList &arguments);

    // The first argument that is a valid URL with `scheme`, if any.
    static std::optional<QUrl> firstLink(const QStringList &arguments, const QString &scheme);

signals:
    void linkReceived(const QUrl &link);

private:
    QString m_scheme;
    std::optional<QUrl> m_initialLink;
};

// The arguments the app was started with (after the program name); the
// entry sequence provides them.
extern const state::Provider<QStringList> launchArgumentsProvider;

// The one link client of the run, over the launch arguments and the scheme
// setting.
extern const state::Provider<std::shared_ptr<LinkClient>> linkClientProvider;
