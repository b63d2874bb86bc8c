#pragma once

#include <memory>

#include <QCoroTask>
#include <QString>

#include "state/providers.h"

// Asks the platform to open the app's page in its application store. No
// native handler answers it on the desktop: the request fails, and the
// update screen does not look at the outcome.
class AppStoreRedirect {
public:
    virtual ~AppStoreRedirect() = default;

    // Throws when nothing handles the request.
    virtual QCoro::Task<void> redirect(QString androidAppId, QString iOSAppId);
};

extern const state::Provider<std::shared_ptr<AppStoreRedirect>> appStoreRedirectProvider;
