#pragma once

#include <memory>

#include <nlohmann/json.hpp>

class AppRouter;

// Turns the data of a push message, a tapped notification or an entry of the
// notifications list into a route: a course's details, else the notifications
// screen. One handler per navigation.
class AppNavigationHandler {
public:
    explicit AppNavigationHandler(std::shared_ptr<AppRouter> router);

    // `data` is a JSON object of "type", "slug" (and other keys, ignored). A
    // null value is an absent one; a "type", or a course's "slug", that is not
    // text fails the handling: it is logged and nothing is pushed.
    void handleNavigationData(const nlohmann::ordered_json &data);

private:
    std::shared_ptr<AppRouter> m_router;
};
