#pragma once

#include <memory>
#include <vector>

#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include "core/routes/app_route.h"
#include "state/container.h"

class Navigator;

namespace gallery {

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
