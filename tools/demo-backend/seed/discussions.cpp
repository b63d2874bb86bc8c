/*
 * Serves an in-memory questions-and-answers board for each catalogue course through three handlers
 * (list, replies, post) that share one Boards store and lock its mutex before touching it. A board
 * is seeded lazily by boardOf the first time its slug is listed or posted to, so a replies lookup
 * only finds questions of boards already seeded that way. Questions and replies live together in
 * one id-keyed map, and a post counts as a question only when slugOf has its id. page cuts a run
 * of ids by the page and per_page query values and renders each id through postJson, which nests a
 * question's replies one level deep.
 */
#include "seed/discussions.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "language.h"
#include "seed/accounts.h"
#include "seed/catalogue.h"
#include "support/fixture_server.h"

namespace norvelanta::demo {

namespace {

using Json = nlohmann::ordered_json;
using fixture::Reply;
using fixture::Request;

// Checked against std::string::size, so the limit counts bytes of the text as received, not
// characters.
constexpr std::size_t maxContentLength = 2000;

// An author of the seed: a name in both languages and, maybe, the catalogue
// reviewer whose picture it shows.
struct BoardAuthor {
    Text name;
    // Index passed to reviewerPicture; nullopt makes postJson send "image" as null.
    std::optional<int> picture;
};

// Built once on first call; the order matters, since boardOf picks question authors by i % 6 and
// reply authors by fixed indices, and index 1 has no picture.
const std::vector<BoardAuthor> &boardAuthors() {
    static const std::vector<BoardAuthor> list = {
        {{"Salma Hassan", "سلمى حسن"}, 0},     {{"Youssef Adel", "يوسف عادل"}, std::nullopt},
        {{"Nour El-Din", "نور الدين"}, 2},     {{"Ahmed Fathy", "أحمد فتحي"}, 4},
        {{"Dina Ibrahim", "دينا إبراهيم"}, 7}, {{"Reem Samir", "ريم سمير"}, std::nullopt},
    };
    return list;
}

// boardOf cycles through these by i % 4, so a twelve-question board repeats each text three times.
const std::vector<Text> &seedQuestions() {
    static const std::vector<Text> list = {
        {"Why does a linked list need a head pointer?", "لماذا تحتاج القائمة المترابطة إلى مؤشر رأس؟"},
        {"Is the section quiz open all week?", "هل اختبار القسم متاح طوال الأسبوع؟"},
        {"Can I download the slides of the first lecture?", "هل يمكنني تنزيل شرائح المحاضرة الأولى؟"},
        {"What is the difference between a stack and a queue?", "ما الفرق بين المكدس والطابور؟"},
    };
    return list;
}

const std::vector<Text> &seedReplies() {
    static const std::vector<Text> list = {
        {"It marks where the list starts, so you can walk it.", "يحدد بداية القائمة لتتمكن من المرور عليها."},
        {"Without it the first node is lost.", "بدونه تضيع العقدة الأولى."},
        {"See the second lecture at minute 14.", "راجع المحاضرة الثانية عند الدقيقة 14."},
        {"Thanks, that helped.", "شكرًا، هذا ساعدني."},
    };
    return list;
}

// A post: seeded texts are in both languages, a learner's as typed.
struct Post {
    int id = 0;
    // When set, content is chosen per request language; otherwise typed is sent exactly as posted.
    std::optional<Text> seeded;
    std::string typed;
    std::string authorName;  // a learner's own name; empty for the seed
    // Set only for seeded posts; its presence decides whether postJson uses the seed name and
    // picture or authorName with a null image.
    std::optional<BoardAuthor> seedAuthor;
    std::time_t createdAt = 0;
    std::vector<int> replies;  // ids, oldest first
    // How "replies" goes out with a question: a list, null or left out.
    enum class RepliesKey { list, null, absent } repliesKey = RepliesKey::list;
};

struct Board {
    // Set before seeding, so boardOf seeds each slug at most once per server.
    bool seeded = false;
    std::vector<int> questions;  // ids, oldest first
};

// Per server: every post by id, and the boards by course slug.
struct Boards {
    std::mutex mutex;
    // One counter for questions and replies across every board, so ids are unique per server, not
    // per board.
    int nextId = 1;
    std::map<int, Post> posts;
    std::map<std::string, Board> bySlug;
    // Only questions get an entry, which is how questionById tells a question id from a reply id.
    std::map<int, std::string> slugOf;  // question id -> slug
};

// Only the courses of the catalogue have a board.
bool hasBoard(const std::string &slug) { return isCatalogueCourse(slug); }

// Formats in UTC with a fixed zero fraction; for example 0 becomes "1970-01-01T00:00:00.000000Z".
std::string isoTime(std::time_t when) {
    char text[32];
    std::tm parts{};
    gmtime_r(&when, &parts);
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S.000000Z", &parts);
    return text;
}

// Accepts one to six digits only; anything else, a sign or a zero falls back. Example:
// per_page=999 is capped to 50, per_page=0 or -3 gives the fallback 10.
long long boardQueryNumber(const Request &request, const char *key, long long fallback, long long high) {
    const auto value = request.queryValue(key);
    if (!value || value->empty() || value->size() > 6 || value->find_first_not_of("0123456789") != std::string::npos)
        return fallback;
    const long long n = std::strtoll(value->c_str(), nullptr, 10);
    return n < 1 ? fallback : std::min(n, high);
}

class DiscussionRoutes {
public:
    explicit DiscussionRoutes(fixture::Server &server) : m_server(server) {}

    // The lock is held across boardOf and page; the store keeps questions oldest first, so they
    // are reversed to list newest first.
    Reply list(const Request &request, const std::string &slug) {
        if (!hasBoard(slug)) return notFound(request);
        std::lock_guard lock(m_boards.mutex);
        const Board &board = boardOf(slug);
        std::vector<int> newestFirst(board.questions.rbegin(), board.questions.rend());
        return page(request, newestFirst, true);
    }

    // The segment must be a question's id; a reply id, an unknown id or a board never seeded gives
    // 404, since this path does not call boardOf.
    Reply replies(const Request &request, const std::string &segment) {
        std::lock_guard lock(m_boards.mutex);
        const Post *question = questionIn(segment);
        if (!question) return notFound(request);
        return page(request, question->replies, false);
    }

    // Checks run in order: session (401), then slug (404), then content (422); parsing and
    // validation happen before the lock is taken.
    Reply post(const Request &request, const std::string &slug) {
        const auto account = signedInAccount(m_server, request);
        if (!account) return unauthenticated(request);
        if (!hasBoard(slug)) return notFound(request);
        // Parsing without exceptions; a malformed body becomes a discarded value, which is
        // replaced by an empty object and then reported as missing content.
        Json body = Json::parse(request.body, nullptr, false);
        if (!body.is_object()) body = Json::object();
        const auto content = body.find("content");
        std::string text = content != body.end() && content->is_string() ? content->get<std::string>() : "";
        // A missing, non-string, empty or whitespace-only content is rejected alike.
        if (text.find_first_not_of(" \t\r\n") == std::string::npos)
            return invalid(request, Text{"The content field is required.", "حقل المحتوى مطلوب."});
        if (text.size() > maxContentLength)
            return invalid(request, Text{"The content may not be longer than 2000 characters.",
                                         "يجب ألا يزيد المحتوى عن 2000 حرف."});
        std::lock_guard lock(m_boards.mutex);
        // Taken before looking up discussion_id so a reply to a seeded question finds it even on a
        // board not yet listed.
        Board &board = boardOf(slug);
        Post added;
        added.typed = text;
        added.authorName = account->name;
        added.createdAt = std::time(nullptr);
        const auto parent = body.find("discussion_id");
        if (parent != body.end()) {
            // A non-integer discussion_id, a reply's id or an unknown id all end in 404.
            Post *question = parent->is_number_integer() ? questionById(parent->get<long long>()) : nullptr;
            // questionById already ensured slugOf holds this id, so the subscript reads without
            // inserting; a question of another course gives 404.
            if (!question || m_boards.slugOf[question->id] != slug) return notFound(request);
            added.id = m_boards.nextId++;
            question->replies.push_back(added.id);
            // A question seeded with null or absent replies switches to a list, so the new reply
            // is shown.
            question->repliesKey = Post::RepliesKey::list;
            m_boards.posts[added.id] = added;
            return Reply::json(Json{{"message", Text{"Your reply was added.", "تمت إضافة ردك."}.in(request)}}.dump());
        }
        // Appended last, so the new question comes first in the newest-first list.
        added.id = m_boards.nextId++;
        board.questions.push_back(added.id);
        m_boards.slugOf[added.id] = slug;
        m_boards.posts[added.id] = added;
        return Reply::json(Json{{"message", Text{"Your question was added.", "تمت إضافة سؤالك."}.in(request)}}.dump());
    }

private:
    static Reply notFound(const Request &request) {
        return Reply::message(Text{"Discussion not found.", "المناقشة غير موجودة."}.in(request), 404);
    }
    static Reply invalid(const Request &request, const Text &text) {
        return Reply::message(text.in(request), 422);
    }

    // Seeds a board the first time it is asked for, a day or so between
    // questions, oldest first in the store.
    Board &boardOf(const std::string &slug) {
        // The subscript creates an empty, unseeded board on first lookup.
        Board &board = m_boards.bySlug[slug];
        if (board.seeded) return board;
        board.seeded = true;
        // Twelve questions make two pages at the default per_page of 10.
        const int count = slug == DemoCatalogue::dataStructuresSlug ? 12 : 3;
        const std::time_t now = std::time(nullptr);
        // Counts down so the oldest question (i = count - 1) gets the lowest id and is pushed
        // first. Example, on a fresh server with count 3: i=2 gets id 1, i=1 id 2, i=0 id 3 and
        // its replies ids 4 to 8.
        for (int i = count - 1; i >= 0; --i) {
            Post question;
            question.id = m_boards.nextId++;
            question.seeded = seedQuestions()[std::size_t(i) % seedQuestions().size()];
            question.seedAuthor = boardAuthors()[std::size_t(i) % boardAuthors().size()];
            // Questions 26 hours apart, the newest 40 seconds old.
            question.createdAt = now - std::time_t(i) * 26 * 3600 - 40;
            if (i == 0) {
                // Five replies, the second of them without a picture.
                const int authors[] = {0, 1, 2, 3, 4};
                for (int r = 0; r < 5; ++r) {
                    Post reply;
                    reply.id = m_boards.nextId++;
                    reply.seeded = seedReplies()[std::size_t(r) % seedReplies().size()];
                    reply.seedAuthor = boardAuthors()[std::size_t(authors[r])];
                    // Replies follow the question at ten-minute steps.
                    reply.createdAt = question.createdAt + (r + 1) * 600;
                    question.replies.push_back(reply.id);
                    m_boards.posts[reply.id] = reply;
                }
            } else if (i == 1) {
                // The second-newest question sends "replies": null and the third-newest omits the
                // key; a three-question board shows all three shapes.
                question.repliesKey = Post::RepliesKey::null;
            } else if (i == 2) {
                question.repliesKey = Post::RepliesKey::absent;
            }
            board.questions.push_back(question.id);
            m_boards.slugOf[question.id] = slug;
            m_boards.posts[question.id] = question;
        }
        return board;
    }

    // Yields only questions: the id must be in posts and also in slugOf.
    Post *questionById(long long id) {
        const auto it = m_boards.posts.find(int(id));
        return it == m_boards.posts.end() || !m_boards.slugOf.count(it->first) ? nullptr : &it->second;
    }

    // At most nine digits, so the value fits an int; leading zeros are accepted, "007" reads as 7.
    const Post *questionIn(const std::string &segment) {
        if (segment.empty() || segment.size() > 9 || segment.find_first_not_of("0123456789") != std::string::npos)
            return nullptr;
        return questionById(std::strtoll(segment.c_str(), nullptr, 10));
    }

    Json postJson(const Request &request, const Post &post, bool question) const {
        Json user = {{"id", 500 + post.id}, {"email", "learner" + std::to_string(post.id) + "@norvelanta.test"}};
        if (post.seedAuthor) {
            user["name"] = post.seedAuthor->name.in(request);
            user["image"] = post.seedAuthor->picture ? Json(reviewerPicture(request, *post.seedAuthor->picture))
                                                     : Json(nullptr);
        } else {
            user["name"] = post.authorName;
            user["image"] = nullptr;
        }
        Json json = {{"id", post.id},
                     {"is_question", question},
                     {"content", post.seeded ? post.seeded->in(request) : post.typed},
                     {"user", user},
                     {"created_at", isoTime(post.createdAt)}};
        if (!question) return json;
        if (post.repliesKey == Post::RepliesKey::null) {
            json["replies"] = nullptr;
        } else if (post.repliesKey == Post::RepliesKey::list) {
            Json replies = Json::array();
            // at() relies on every listed reply id having been stored in posts.
            for (int id : post.replies) replies.push_back(postJson(request, m_boards.posts.at(id), false));
            json["replies"] = replies;
        }
        return json;
    }

    // Example: 12 ids, per_page 10, page 2 renders indices 10 and 11, so from 11, to 12, last_page
    // 2; page 3 renders none and reports from and to as 0.
    Reply page(const Request &request, const std::vector<int> &ids, bool questions) const {
        const long long page = boardQueryNumber(request, "page", 1, 1000);
        const long long perPage = boardQueryNumber(request, "per_page", 10, 50);
        const long long total = static_cast<long long>(ids.size());
        Json items = Json::array();
        for (long long i = (page - 1) * perPage; i < page * perPage && i < total; ++i)
            items.push_back(postJson(request, m_boards.posts.at(ids[std::size_t(i)]), questions));
        const long long count = static_cast<long long>(items.size());
        const Json body = {{"data", items},
                           {"meta",
                            {{"current_page", page},
                             {"from", count == 0 ? 0 : (page - 1) * perPage + 1},
                             {"last_page", std::max(1LL, (total + perPage - 1) / perPage)},
                             {"per_page", perPage},
                             {"to", count == 0 ? 0 : (page - 1) * perPage + count},
                             {"total", total}}}};
        return Reply::json(body.dump());
    }

    fixture::Server &m_server;
    Boards m_boards;
};

} // namespace

void registerDiscussionRoutes(fixture::Server &server) {
    // The shared pointer keeps one DiscussionRoutes, and so one Boards store, alive in all three
    // handlers.
    auto routes = std::make_shared<DiscussionRoutes>(server);
    // A prefix takes one path segment, so a replies path never reaches the list.
    server.onPrefix("GET", "/api/v1/courses/discussions/replies/",
                    [routes](const Request &request, const std::string &segment) { return routes->replies(request, segment); });
    server.onPrefix("GET", "/api/v1/courses/discussions/",
                    [routes](const Request &request, const std::string &slug) { return routes->list(request, slug); });
    server.onPrefix("POST", "/api/v1/courses/discussions/",
                    [routes](const Request &request, const std::string &slug) { return routes->post(request, slug); });
}

} // namespace norvelanta::demo
