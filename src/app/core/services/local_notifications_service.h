#pragma once

#include <memory>

#include <QCoroTask>

#include "state/providers.h"

// Desktop toast notifications. Only the start-up seam so far: initialize()
// is what the entry sequence waits for before the root widget runs.
class LocalNotificationsService {
public:
    virtual ~LocalNotificationsService() = default;

    // The first call sets the toasts up; later calls return at once.
    virtual QCoro::Task<void> initialize();

    bool initialized() const { return m_initialized; }

protected:
    bool m_initialized = false;
};

extern const state::Provider<std::shared_ptr<LocalNotificationsService>> localNotificationsServiceProvider;
