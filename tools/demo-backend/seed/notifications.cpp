/*
 * Builds a fixed list of 45 notifications by cycling through seven kinds, each in English or
 * Arabic, with creation times spread from a minute to two years before the call. The list is
 * rebuilt on every request, so its times move with the clock; only the read state persists. The
 * three routes share one ReadState: read-all sets the account's flag, after which the list shows
 * every item read and the unread count drops to zero. Until then the first seven items are unread,
 * so the count is seven.
 */
#include "seed/notifications.h"

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "language.h"
#include "seed/accounts.h"
#include "support/fixture_server.h"

namespace norvelanta::demo {

namespace {

// With 45 items the last page is (45 + 9) / 10 = 5.
constexpr int perPage = 10;

struct Kind {
    const char *type; // nullptr: a notification without data
    // Only written when type is set; a null slug becomes JSON null, so only the first kind's items
    // carry one.
    const char *slug;
    Text title;
    Text body;
};

// Item i takes kinds[i % 7], so items 4, 11 and 18, for example, use the welcome kind and get null
// data.
constexpr std::array<Kind, 7> kinds = {{
    {"course", "data-structures-101", {"New lecture available", "محاضرة جديدة متاحة"},
     {"\"Hash tables\" has been added to Data Structures 101.",
      "أُضيفت محاضرة \"جداول التجزئة\" إلى دورة هياكل البيانات 101."}},
    {"assignment", nullptr, {"Quiz results are out", "ظهرت نتائج الاختبار"},
     {"Your answers to the section quiz have been marked.", "صُحّحت إجاباتك في اختبار القسم."}},
    {"payment", nullptr, {"Payment confirmed", "تم تأكيد الدفع"},
     {"Your transfer was received; the course is now in My courses.",
      "وصل تحويلك، والدورة الآن في دوراتي."}},
    {"discussion", nullptr, {"New reply to your question", "رد جديد على سؤالك"},
     {"An instructor answered your question in the discussion.", "أجاب أحد المدرّسين عن سؤالك في النقاش."}},
    {nullptr, nullptr, {"Welcome to Norvelanta", "مرحبًا بك في نورفيلانتا"},
     {"Browse the catalogue and save courses to your wishlist.", "تصفّح الدورات واحفظ ما يعجبك منها في المفضلة."}},
    {"course", nullptr, {"Course updated", "تم تحديث الدورة"},
     {"The course you are enrolled in has new material.", "أُضيف محتوى جديد إلى الدورة المسجل بها."}},
    // A kind this app does not know yet: it still opens the notifications.
    {"live_session", nullptr, {"Live session tomorrow", "جلسة مباشرة غدًا"},
     {"Your instructor scheduled a live session.", "حدّد مدرّسك موعد جلسة مباشرة."}},
}};

// From a minute to two years before now, spread evenly on a log scale, so
// every elapsed-time form shows.
std::string isoBeforeNow(int index, int total) {
    const double maxMinutes = 2.0 * 365 * 24 * 60;
    // Index 0 gives exp(0) = 1 minute and index 44 gives the full 1,051,200 minutes; index 22
    // gives about 1,025 minutes, roughly seventeen hours. The cast then drops the fraction.
    const double minutes = std::exp(std::log(maxMinutes) * index / (total - 1));
    const auto at = std::chrono::system_clock::now() - std::chrono::minutes(static_cast<long>(minutes));
    const std::time_t t = std::chrono::system_clock::to_time_t(at);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S.000000Z", &utc);
    return text;
}

constexpr int kNotifTotal = 45;

// Whether each account has marked everything read, by account id.
struct ReadState {
    std::mutex mutex;
    // Absent ids read as false through operator[], so an account starts with the seeded unread
    // items.
    std::map<int, bool> allRead;
};

// A missing or unparsable page gives 1, as does anything below 1; std::stoi reads a leading
// number, so "3x" gives 3.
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


} // namespace

nlohmann::ordered_json notifications(Language language) {
    using nlohmann::ordered_json;
    ordered_json list = ordered_json::array();
    for (int i = 0; i < kNotifTotal; ++i) {
        const Kind &kind = kinds[static_cast<std::size_t>(i) % kinds.size()];
        char id[40];
        // A fixed prefix followed by i + 1 padded to twelve digits, so the ids stay the same
        // across calls and unique within the list.
        std::snprintf(id, sizeof id, "6f1c2a90-4b7e-4d21-9a3c-%012d", i + 1);
        // Items 0 to 6 start unread; in the list route, the account's read-all flag overrides
        // this.
        ordered_json item = {
            {"id", id},
            {"title", kind.title.in(language)},
            {"body", kind.body.in(language)},
            {"is_read", i >= 7},
        };
        if (kind.type) {
            item["data"] = {
                {"id", 100 + i}, {"type", kind.type}, {"slug", kind.slug ? ordered_json(kind.slug) : nullptr}};
        } else {
            item["data"] = nullptr;
        }
        item["created_at"] = isoBeforeNow(i, kNotifTotal);
        list.push_back(item);
    }
    return list;
}

void registerNotificationRoutes(fixture::Server &server) {
    // Captured by all three handlers, so they share one read state, and it lives as long as any of
    // them does.
    auto reads = std::make_shared<ReadState>();
    const fixture::Server *self = &server;
    server.on("GET", "/api/v1/notifications", [self, reads](const fixture::Request &request) {
        const auto account = signedInAccount(*self, request);
        if (!account) return unauthenticated(request);
        bool allRead = false;
        {
            const std::lock_guard lock(reads->mutex);
            allRead = reads->allRead[account->id];
        }
        // The flag is applied after the list is built, because the seeded flags are the same for
        // every account.
        nlohmann::ordered_json all = notifications(languageOf(request));
        if (allRead)
            for (auto &item : all) item["is_read"] = true;
        const int total = static_cast<int>(all.size());
        const int lastPage = (total + perPage - 1) / perPage;
        const int page = pageOf(request);
        nlohmann::ordered_json data = nlohmann::ordered_json::array();
        // Page 5 takes indices 40 to 44. A page past the last leaves data empty; "from" and "to"
        // are then null, while current_page echoes the page asked for.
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
    server.on("GET", "/api/v1/notifications/unread/count", [self, reads](const fixture::Request &request) {
        const auto account = signedInAccount(*self, request);
        if (!account) return unauthenticated(request);
        int count = 0;
        {
            const std::lock_guard lock(reads->mutex);
            // The count uses the English list because the read flags do not depend on language;
            // after read-all, nothing is counted.
            if (!reads->allRead[account->id])
                for (const auto &item : notifications(Language::English))
                    if (!item["is_read"].get<bool>()) ++count;
        }
        const nlohmann::ordered_json body = {{"data", {{"count", count}}}};
        return fixture::Reply::json(body.dump());
    });
    server.on("PUT", "/api/v1/notifications/read-all", [self, reads](const fixture::Request &request) {
        const auto account = signedInAccount(*self, request);
        if (!account) return unauthenticated(request);
        {
            const std::lock_guard lock(reads->mutex);
            // Only a per-account flag is stored, so single notifications cannot be marked; setting
            // it again changes nothing.
            reads->allRead[account->id] = true;
        }
        const nlohmann::ordered_json body = {
            {"message", Text{"All notifications marked as read.", "تم تعليم كل الإشعارات كمقروءة."}.in(request)}};
        return fixture::Reply::json(body.dump());
    });
}

} // namespace norvelanta::demo
