#pragma once

#include <memory>
#include <vector>

#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include "core/routes/app_route.h"
#include "features/auth/presentation/session_notifier.h"
#include "state/container.h"

class Navigator;

namespace gallery {

// A session signed in as `authData` from the start; the gallery never signs
// in or out.
class FixedSession final : public SessionNotifier {
public:
    explicit FixedSession(AuthData authData) : m_authData(std::move(authData)) {}
    SessionState build() override { return SessionState{m_authData}; }

private:
    AuthData m_authData;
};

// One navigator on `routes`, starting at `initial`, on a container of its
// own: a signed-in learner, in-memory stores, the gallery's image cache.
// Nothing is sent from here.
class SignedInHost final : public QWidget {
public:
    SignedInHost(state::Container &gallery, const QString &code, std::vector<AppRoute> routes,
                 const QString &initial);
    ~SignedInHost() override;

    Navigator *navigator = nullptr;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<state::Container> m_container;
};

} // namespace gallery
