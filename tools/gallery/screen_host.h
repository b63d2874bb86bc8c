#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QTemporaryDir>
#include <QWidget>

#include "core/widgets/image_cache.h"
#include "state/clock.h"
#include "state/container.h"

namespace gallery {

// A screen with a container of its own: temporary stores, a clock that only
// moves by hand, no push or link service, and a remote configuration and a
// backend that are a closed loopback port, so that nothing leaves the
// machine.
// `more` overrides providers the host leaves alone.
class ScreenHost : public QWidget {
public:
    ScreenHost(bool signedIn, const std::function<QWidget *(state::Container &)> &make,
               std::vector<state::Override> more = {});
    ~ScreenHost() override;

    std::shared_ptr<state::FakeClock> clock = std::make_shared<state::FakeClock>();
    QWidget *screen = nullptr;
    // While the screen's pictures are fetched or decoded (on workers).
    bool picturesLoading() const { return m_images && m_images->loading(); }

private:
    std::shared_ptr<ImageCache> m_images;
    QTemporaryDir m_dir;
    std::unique_ptr<state::Container> m_container;
};

} // namespace gallery
