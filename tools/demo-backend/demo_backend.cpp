/*
 * Wires every resource group's demo routes onto one fixture server, setting the fallback for
 * unmatched requests first.
 */
#include "demo_backend.h"

#include "language.h"
#include "seed/accounts.h"
#include "seed/catalogue.h"
#include "seed/checkout.h"
#include "seed/discussions.h"
#include "seed/lecture_files.h"
#include "seed/meeting_pages.h"
#include "seed/notifications.h"
#include "seed/quizzes.h"
#include "seed/site_settings.h"
#include "support/fixture_server.h"

namespace norvelanta::demo {

void registerAllRoutes(fixture::Server &server)
{
    server.setFallback(&noRoute);
    // One call per resource group.
    registerSiteSettingRoutes(server);
    registerAccountRoutes(server);
    registerNotificationRoutes(server);
    // Catalogue routes must be registered before checkout, because registerCheckoutRoutes takes
    // what registerCatalogueRoutes returns.
    registerCheckoutRoutes(server, registerCatalogueRoutes(server));
    registerQuizRoutes(server);
    registerDiscussionRoutes(server);
    registerLectureFileRoutes(server);
    registerMeetingPageRoutes(server);
}

}  // namespace norvelanta::demo
