/*
 * Routes navigation JSON: textValue reads one optional text field and throws on a non-object or
 * non-text value. handleNavigationData picks the route from "type" and "slug". Every throw is
 * caught and logged, so a malformed payload pushes nothing.
 */
#include "core/services/app_navigation_handler.h"

#include <optional>
#include <stdexcept>

#include "core/routes/app_router.h"
#include "core/utils/logger.h"

namespace {

// A text value under `key`, none when absent or null; another kind throws.
std::optional<QString> textValue(const nlohmann::ordered_json &data, const char *key) {
    // A non-object payload, an array say, throws on the first lookup, so it is logged and not
    // routed to notifications.
    if (!data.is_object()) throw std::invalid_argument("navigation data is not a map");
    const auto found = data.find(key);
    if (found == data.end() || found->is_null()) return std::nullopt;
    if (!found->is_string()) throw std::invalid_argument(std::string("\"") + key + "\" is not text");
    return QString::fromStdString(found->get<std::string>());
}

} // namespace

AppNavigationHandler::AppNavigationHandler(std::shared_ptr<AppRouter> router) : m_router(std::move(router)) {}

void AppNavigationHandler::handleNavigationData(const nlohmann::ordered_json &data) {
    // The replace handler puts substitutes in place of invalid UTF-8, so logging the payload
    // cannot throw before the try block.
    Logger::i(QStringLiteral("Handling navigation data: ") +
              QString::fromStdString(data.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)));
    try {
        // Only "course" leads to the details; every other type (and none)
        // leads to the notifications list.
        const std::optional<QString> type = textValue(data, "type");
        // An absent type is nullopt, which never equals "course", so it falls through to
        // notifications.
        if (type == QStringLiteral("course")) {
            const std::optional<QString> slug = textValue(data, "slug");
            // A course without a slug pushes nothing at all; it does not fall back to
            // notifications.
            if (!slug) return;
            (void)m_router->push(QStringLiteral("/course_details"), *slug);
            return;
        }
        (void)m_router->push(QStringLiteral("/notifications"));
    } catch (const std::exception &failure) {
        Logger::e(QStringLiteral("Failed to handle navigation data: ") + QString::fromUtf8(failure.what()));
    }
}
