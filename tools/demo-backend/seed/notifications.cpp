#include "seed/notifications.h"

#include <array>
#include <cstdio>
#include <string>

#include "language.h"
#include "support/fixture_server.h"

namespace norvelanta::demo {

namespace {

constexpr int perPage = 10;

struct Kind {
    const char *type; // nullptr: a notification without data
    const char *slug;
    const char *title;
    const char *body;
};

constexpr std::array<Kind, 6> kinds = {{
    {"course", "data-structures-101", "New lecture available",
     "\"Hash tables\" has been added to Data Structures 101."},
    {"assignment", nullptr, "Quiz results are out", "Your answers to the section quiz have been marked."},
    {"payment", nullptr, "Payment confirmed", "Your transfer was received; the course is now in My courses."},
    {"discussion", nullptr, "New reply to your question", "An instructor answered your question in the discussion."},
    {nullptr, nullptr, "Welcome to Norvelanta", "Browse the catalogue and save courses to your wishlist."},
    {"course", nullptr, "Course updated", "The course you are enrolled in has new material."},
}};

std::string isoHoursAgo(int hours) {
    // Counted back from a fixed moment so the seed is the same every run.
    const int day = 14 - hours / 24, hour = 23 - hours % 24;
    char text[40];
    std::snprintf(text, sizeof text, "2026-12-%02dT%02d:15:00.000000Z", day, hour);
    return text;
}

int pageOf(const fixture::Request &request) {
    const auto value = request.queryValue("page");
    if (!value) return 1;
    try {
        const int page = std::stoi(*value);
        return page < 1 ? 1 : page;
    } catch (...) {
        return 1;
    }
}

bool signedIn(const fixture::Request &request) {
    const auto header = request.header("Authorization");
    return header && header->size() > 7 && header->compare(0, 7, "Bearer ") == 0;
}

} // namespace

nlohmann::ordered_json notifications() {
    using nlohmann::ordered_json;
    ordered_json list = ordered_json::array();
    for (int i = 0; i < 45; ++i) {
        const Kind &kind = kinds[static_cast<std::size_t>(i) % kinds.size()];
        char id[40];
        std::snprintf(id, sizeof id, "6f1c2a90-4b7e-4d21-9a3c-%012d", i + 1);
        ordered_json item = {
            {"id", id},
            {"title", kind.title},
            {"body", kind.body},
            {"is_read", i >= 7},
        };
        if (kind.type) {
            item["data"] = {
                {"id", 100 + i}, {"type", kind.type}, {"slug", kind.slug ? ordered_json(kind.slug) : nullptr}};
        } else {
            item["data"] = nullptr;
        }
        item["created_at"] = isoHoursAgo(i * 7);
        list.push_back(item);
    }
    return list;
}

void registerNotificationRoutes(fixture::Server &server) {
    server.on("GET", "/api/v1/notifications", [](const fixture::Request &request) {
        if (!signedIn(request)) return unauthenticated(request);
        static const nlohmann::ordered_json all = notifications();
        const int total = static_cast<int>(all.size());
        const int lastPage = (total + perPage - 1) / perPage;
        const int page = pageOf(request);
        nlohmann::ordered_json data = nlohmann::ordered_json::array();
        for (int i = (page - 1) * perPage; i < total && i < page * perPage; ++i)
            data.push_back(all[static_cast<std::size_t>(i)]);
        const bool any = !data.empty();
        const nlohmann::ordered_json body = {
            {"data", data},
            {"meta",
             {{"current_page", page},
              {"from", any ? nlohmann::ordered_json((page - 1) * perPage + 1) : nullptr},
              {"last_page", lastPage},
              {"per_page", perPage},
              {"to", any ? nlohmann::ordered_json((page - 1) * perPage + static_cast<int>(data.size())) : nullptr},
              {"total", total}}},
        };
        return fixture::Reply::json(body.dump());
    });
}

} // namespace norvelanta::demo
