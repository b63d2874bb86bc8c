// Opening the lesson list of a very large course: a sections answer of
// 100,000 lessons read into the lesson tree and shown by the details
// page's lesson list, until its first rows are on screen. The goal is under
// a second and under 200 MB added.
//
// The full screen path: the details page, and the course viewer of a
// learner enrolled in the course, in a window, against a loopback server
// whose sections answer holds 100,000 lessons and one title of 10,000,000
// characters (31.6 MB), from the push until the list's rows are on screen,
// then while the list is scrolled down and while the page sits still for
// three seconds. "longest_stall_ms" is the longest time the event
// loop did not turn (goal: under 100 ms), "list_after_answer_ms" the time
// from the answer's request reaching the server to the rows (the transfer
// included), "list_after_answer_end_ms" the time from the answer's last byte
// leaving the server to the rows (goal 1.5 s), "MB_added" the resident
// memory it added (goal under 200).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <string>

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <nlohmann/json.hpp>

#include "core/api/widgets/app_error_widget.h"
#include "core/models/json_read.h"
#include "core/providers/api_providers.h"
#include "core/providers/storage_providers.h"
#include "core/services/in_memory_secure_store.h"
#include "core/services/preferences_store.h"
#include "features/courses/models/course_section.h"
#include "features/courses/presentation/details/course_details_screen.h"
#include "features/courses/presentation/details/course_lessons_section.h"
#include "features/courses/presentation/viewing/course_viewing_screen.h"
#include "features/courses/presentation/widgets/lazy_rows.h"
#include "generated/l10n/app_localizations.h"
#include "state/state.h"
#include "stall_watch.h"
#include "support/fixture_server.h"

namespace {

using json = nlohmann::ordered_json;
using bench::residentBytes;
using bench::runFor;
using bench::runUntil;
using bench::StallWatch;

// 100 sections of 1,000 lessons, each as the backend sends a video lecture.
std::string sectionsAnswer(int sections, int perSection, std::size_t longTitle = 0) {
    json data = json::array();
    int id = 0;
    for (int s = 0; s < sections; ++s) {
        json lectures = json::array();
        for (int l = 0; l < perSection; ++l, ++id)
            lectures.push_back({{"id", id},
                                {"title", "Lecture " + std::to_string(id) + ": trees, graphs and their walks"},
                                {"can_preview", id % 7 == 0},
                                {"type", "video"},
                                {"video_url", "https://cdn.example/lectures/" + std::to_string(id) + ".mp4"},
                                {"original_url", "https://cdn.example/lectures/" + std::to_string(id) + "-o.mp4"},
                                {"duration", "12:00"},
                                {"is_completed", false}});
        if (s == 0 && longTitle > 0)
            lectures[0]["title"] = std::string(longTitle, 'w');
        data.push_back({{"id", s},
                        {"title", "Section " + std::to_string(s)},
                        {"lectures_count", perSection},
                        {"lectures", std::move(lectures)}});
    }
    return json{{"data", data}}.dump();
}

void BM_OpenHundredThousandLessons(benchmark::State &state) {
    const std::string body = sectionsAnswer(100, 1000);
    state::Container container;
    double added = 0, seconds = 0, readSeconds = 0;
    int built = 0;
    for (auto _ : state) {
        const double before = bench::baselineResidentBytes();
        QElapsedTimer timer;
        timer.start();
        const json decoded = json::parse(body);
        const auto sections = jsonread::requiredList(decoded, "data", CourseSection::fromJson);
        readSeconds = timer.nsecsElapsed() / 1e9;
        QScrollArea area;
        area.setWidgetResizable(true);
        auto *list = new CourseLessonsSection(container, QStringLiteral("huge"));
        area.setWidget(list);
        area.resize(480, 800);
        list->setValue(CourseDetailsState::SectionsValue::data(sections));
        area.show();
        LazyRows *rows = nullptr;
        while (!rows || rows->builtCount() == 0) {
            QApplication::processEvents();
            rows = list->findChild<LazyRows *>();
        }
        seconds = timer.nsecsElapsed() / 1e9;
        // The first pass: later ones reuse what the allocator kept.
        if (added == 0)
            added = residentBytes() - before;
        built = rows->builtCount();
        state.PauseTiming();
        area.close();
        state.ResumeTiming();
    }
    state.counters["lessons"] = 100000;
    state.counters["open_s"] = seconds;
    state.counters["read_s"] = readSeconds;
    state.counters["MB_added"] = added / (1024.0 * 1024.0);
    state.counters["rows_built"] = built;
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(body.size()));
}
BENCHMARK(BM_OpenHundredThousandLessons)->Unit(benchmark::kMillisecond)->Iterations(3);

// The screen the bench opens, how it tells its first rows are on, and the
// scroll bar of its list.
struct LessonsScreen {
    bool enrolled = false;
    std::function<QWidget *(state::Container &, const QString &, QWidget *)> open;
    std::function<bool(QWidget *)> rowsShown;
    std::function<QScrollBar *(QWidget *)> scrollBar;
};

void lessonsFullScreenPath(benchmark::State &state, const LessonsScreen &page) {
    using norvelanta::fixture::Reply;
    AppLocalizations::load(QStringLiteral("en"));
    norvelanta::fixture::Server server;
    const std::string slug = "huge";
    json course = {{"id", 7}, {"cover", "https://cdn.example/c.png"}, {"slug", slug}, {"name", "A very large course"},
                   {"enrollments_count", 1}, {"instructor", {{"id", 3}, {"email", "ada@example.test"}, {"name", "Ada"},
                                    {"full_phone", "+20100000000"}, {"image", "https://cdn.example/ada.png"},
                                    {"ratings", 4}}},
                   {"short_description", "Every lesson there is"}, {"what_learn", "<p>All of it.</p>"},
                   {"level", "beginner"}, {"language", "English"}, {"is_popular", false}, {"is_trending", false},
                   {"created_at", "2024-01-10T08:00:00.000000Z"}, {"updated_at", "2024-03-05T09:30:00.000000Z"},
                   {"is_free", false}, {"price", 300}, {"instead_of_price", 400}, {"rating", 4.5},
                   {"is_favorite", false}, {"duration", "6h"}, {"lectures_count", 100000}, {"reviews_count", 0},
                   {"category", nullptr}, {"sub_category", nullptr}, {"universities", json::array()},
                   {"is_enrolled", page.enrolled}, {"video_cover", nullptr}, {"enrolled_status", nullptr},
                   {"payment_status", nullptr}, {"qualities", nullptr}, {"progress", 0}};
    server.reply("GET", "/api/v1/courses/show/" + slug, Reply::json(json{{"data", course}}.dump()));
    // As long as the answer limit leaves room for, at most 10,000,000.
    const std::size_t plain = sectionsAnswer(100, 1000).size();
    const std::size_t room = std::size_t(31.6 * 1024 * 1024) - plain;
    const std::string sections = sectionsAnswer(100, 1000, std::min<std::size_t>(10'000'000, room));
    // The answer's end: its last byte handed to the connection.
    auto sent = std::make_shared<std::atomic<std::size_t>>(0);
    Reply sectionsReply = Reply::json(sections);
    sectionsReply.sentBytes = sent;
    server.reply("GET", "/api/v1/courses/sections/" + slug, sectionsReply);
    server.reply("GET", "/api/v1/courses/reviews/" + slug,
                 Reply::json(json{{"data", json::array()},
                                  {"meta", {{"current_page", 1}, {"last_page", 1}, {"per_page", 10}, {"total", 0}}}}
                                 .dump()));
    QTemporaryDir dir;

    double openStall = 0, scrollStall = 0, idleStall = 0, listAfter = 0, listAfterEnd = 0, added = 0;
    for (auto _ : state) {
        const double before = bench::baselineResidentBytes();
        state::Container container{{
            baseUrlProvider.overrideWithValue(QString::fromStdString(server.baseUrl())),
            preferencesStoreProvider.overrideWithValue(std::shared_ptr<PreferencesStore>(
                PreferencesStore::open(dir.filePath(QStringLiteral("preferences.json"))))),
            secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>()),
        }};
        QWidget window;
        window.resize(1280, 720);
        window.show();
        runFor(200);
        server.clearRequests();
        StallWatch watch;
        QElapsedTimer sinceRequest;
        QElapsedTimer sinceAnswerEnd;
        *sent = 0;
        QWidget *screen = page.open(container, QString::fromStdString(slug), &window);
        screen->resize(window.size());
        screen->show();
        const bool shown = runUntil(
            [&] {
                if (!sinceRequest.isValid())
                    for (const auto &request : server.requests())
                        if (request.path == "/api/v1/courses/sections/" + slug) sinceRequest.start();
                if (!sinceAnswerEnd.isValid() && *sent >= sections.size()) sinceAnswerEnd.start();
                if (auto *error = screen->findChild<AppErrorWidget *>(); error && error->isVisible()) return true;
                return page.rowsShown(screen);
            },
            300000);
        if (!shown || !page.rowsShown(screen)) {
            state.SkipWithError(shown ? "the page showed an error" : "the lesson list did not show");
            break;
        }
        listAfter = sinceRequest.isValid() ? sinceRequest.nsecsElapsed() / 1e6 : -1;
        listAfterEnd = sinceAnswerEnd.isValid() ? sinceAnswerEnd.nsecsElapsed() / 1e6 : -1;
        runFor(300);
        openStall = watch.longestMs();

        // Down the list a screen at a time, one step a turn.
        watch.restart();
        QScrollBar *bar = page.scrollBar(screen);
        for (int step = 0; step < 200 && bar->value() < bar->maximum(); ++step) {
            bar->setValue(bar->value() + bar->pageStep());
            runFor(10);
        }
        bar->setValue(bar->maximum() / 2);
        runFor(50);
        scrollStall = watch.longestMs();

        watch.restart();
        runFor(3000);
        idleStall = watch.longestMs();
        if (added == 0) added = residentBytes() - before;
        state.PauseTiming();
        delete screen;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["longest_stall_ms"] = std::max({openStall, scrollStall, idleStall});
    state.counters["open_stall_ms"] = openStall;
    state.counters["scroll_stall_ms"] = scrollStall;
    state.counters["idle_stall_ms"] = idleStall;
    state.counters["list_after_answer_ms"] = listAfter;
    state.counters["list_after_answer_end_ms"] = listAfterEnd;
    state.counters["MB_added"] = added / (1024.0 * 1024.0);
    state.counters["answer_MB"] = sections.size() / (1024.0 * 1024.0);
}
void BM_DetailsPageFullScreenPath(benchmark::State &state) {
    lessonsFullScreenPath(
        state, {false,
                [](state::Container &container, const QString &slug, QWidget *parent) -> QWidget * {
                    return new CourseDetailsScreen(container, slug, parent);
                },
                [](QWidget *screen) {
                    const auto *rows = static_cast<CourseDetailsScreen *>(screen)->lessonsSection()->findChild<LazyRows *>();
                    return rows && rows->builtCount() > 0;
                },
                [](QWidget *screen) { return static_cast<CourseDetailsScreen *>(screen)->scrollArea()->verticalScrollBar(); }});
}
BENCHMARK(BM_DetailsPageFullScreenPath)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same course in the course viewer of a learner enrolled in it, the
// video and the lessons side by side.
void BM_ViewerFullScreenPath(benchmark::State &state) {
    lessonsFullScreenPath(
        state, {true,
                [](state::Container &container, const QString &slug, QWidget *parent) -> QWidget * {
                    return new CourseViewingScreen(container, slug, parent);
                },
                [](QWidget *screen) { return !static_cast<CourseViewingScreen *>(screen)->rows().isEmpty(); },
                [](QWidget *screen) { return static_cast<CourseViewingScreen *>(screen)->page()->verticalScrollBar(); }});
}
BENCHMARK(BM_ViewerFullScreenPath)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
