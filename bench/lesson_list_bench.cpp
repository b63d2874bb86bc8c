// Opening the lesson list of a very large course: a sections answer of
// 100,000 lessons read into the lesson tree and shown by the details
// page's lesson list, until its first rows are on screen. The goal is under
// a second and under 200 MB added.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>

#include <nlohmann/json.hpp>

#include "core/models/json_read.h"
#include "features/courses/models/course_section.h"
#include "features/courses/presentation/details/course_lessons_section.h"
#include "features/courses/presentation/widgets/lazy_rows.h"
#include "state/state.h"

namespace {

using json = nlohmann::ordered_json;

// The resident set in bytes, from /proc.
double residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * 4096.0;
}

// 100 sections of 1,000 lessons, each as the backend sends a video lecture.
std::string sectionsAnswer(int sections, int perSection) {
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
        const double before = residentBytes();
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

} // namespace
