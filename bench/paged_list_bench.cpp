// What a long paged list costs: reading and appending a page of course-sized
// items, and scrolling the list widget over 10,000 rows.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include "core/api/pagination/pagination_notifier.h"
#include "core/api/pagination/widgets/paginated_list_widget.h"
#include "core/models/json_read.h"
#include "state/state.h"

namespace {

using json = nlohmann::ordered_json;

// About the fields of a course card as the backend lists it.
struct CourseItem {
    qint64 id = 0;
    QString slug, name, description, image, level, language;
    double price = 0, priceAfterDiscount = 0, rating = 0;
    qint64 reviewsCount = 0, lecturesCount = 0, studentsCount = 0, duration = 0;
    bool isFree = false, isFavorite = false, isEnrolled = false;
    QString instructorName, instructorImage, categoryName;
    qint64 instructorId = 0, categoryId = 0;
    // The defaulted comparison checks every field one by one, so two cards are equal only when all
    // of their fields match.
    bool operator==(const CourseItem &) const = default;
};

// Throws if the key is missing (`at`) or if its value is not a JSON string (`get`), so every text
// field read through it is required.
QString text(const json &j, const char *key) {
    return QString::fromStdString(j.at(key).get<std::string>());
}

// Every field is required: a missing key or a value of the wrong type throws rather than leaving
// the default. The instructor and the category are nested objects, each read for its own id and
// name.
CourseItem readCourse(const json &j) {
    CourseItem c;
    c.id = jsonread::requiredInt(j, "id");
    c.slug = text(j, "slug");
    c.name = text(j, "name");
    c.description = text(j, "short_description");
    c.image = text(j, "image");
    c.level = text(j, "level");
    c.language = text(j, "language");
    c.price = j.at("price").get<double>();
    c.priceAfterDiscount = j.at("price_after_discount").get<double>();
    c.rating = j.at("rating").get<double>();
    c.reviewsCount = jsonread::requiredInt(j, "reviews_count");
    c.lecturesCount = jsonread::requiredInt(j, "lectures_count");
    c.studentsCount = jsonread::requiredInt(j, "students_count");
    c.duration = jsonread::requiredInt(j, "duration");
    c.isFree = j.at("is_free").get<bool>();
    c.isFavorite = j.at("is_favorite").get<bool>();
    c.isEnrolled = j.at("is_enrolled").get<bool>();
    const json &instructor = j.at("instructor");
    c.instructorId = jsonread::requiredInt(instructor, "id");
    c.instructorName = text(instructor, "name");
    c.instructorImage = text(instructor, "image");
    const json &category = j.at("category");
    c.categoryId = jsonread::requiredInt(category, "id");
    c.categoryName = text(category, "name");
    return c;
}

// Item ids run from page*count to page*count+count-1, so page 2 of 1000 gives ids 2000 to 2999.
// Every third item, from index 0, is marked a favourite.
std::string coursePage(int count, int page) {
    json data = json::array();
    for (int i = 0; i < count; ++i) {
        const int id = page * count + i;
        data.push_back({
            {"id", id},
            {"slug", "course-" + std::to_string(id)},
            {"name", "Introduction to data structures, part " + std::to_string(id)},
            {"short_description", "Arrays, lists, stacks, queues, trees and hash tables, with exercises after "
                                  "every lecture and a quiz at the end of each section."},
            {"image", "https://demo.norvelanta.example/storage/courses/" + std::to_string(id) + "/cover.jpg"},
            {"level", "beginner"},
            {"language", "ar"},
            {"price", 450.0},
            {"price_after_discount", 399.5},
            {"rating", 4.6},
            {"reviews_count", 128},
            {"lectures_count", 42},
            {"students_count", 1893},
            {"duration", 36540},
            {"is_free", false},
            {"is_favorite", i % 3 == 0},
            {"is_enrolled", false},
            {"instructor",
             {{"id", 7},
              {"name", "Dr. Salma Nabil"},
              {"image", "https://demo.norvelanta.example/storage/users/7.jpg"}}},
            {"category", {{"id", 3}, {"name", "Computer science"}}},
        });
    }
    // The meta block for page 2 of 1000 gives from 2001, to 3000 and total 100000 across 100
    // pages. Because ordered_json keeps insertion order, the keys come out in the order written.
    return json{{"data", data},
                {"meta",
                 {{"current_page", page},
                  {"from", page * count + 1},
                  {"last_page", 100},
                  {"per_page", count},
                  {"to", page * count + count},
                  {"total", 100 * count}}}}
        .dump();
}

// Decodes the body of a 1,000-item page and appends it to `accumulated`
// items, as the notifier does with each next page.
void BM_DecodeAndAppendCoursePage(benchmark::State &state) {
    // The body is built once, outside the timed loop, so only decoding and appending are measured.
    const std::string body = coursePage(1000, 2);
    const auto accumulated = static_cast<int>(state.range(0));
    QList<CourseItem> shown;
    // With an argument of 0 nothing is shown yet. With 9000, a page of 9000 items is decoded once,
    // untimed, to stand as the earlier pages.
    if (accumulated > 0) {
        const json first = json::parse(coursePage(accumulated, 1));
        shown = PaginatedList<CourseItem>::fromJson(first, readCourse).data();
    }
    for (auto _ : state) {
        const json decoded = json::parse(body);
        const auto page = PaginatedList<CourseItem>::fromJson(decoded, readCourse);
        // A fresh copy is taken each iteration, so every pass appends onto the same 9000 items and
        // not onto a list that keeps growing.
        QList<CourseItem> items = shown;
        items.append(page.data());
        // DoNotOptimize keeps the combined list live, so its construction cannot be optimized
        // away.
        benchmark::DoNotOptimize(page.copyWith(std::move(items)));
    }
    // Only the 1000 items of the new page are counted, not the earlier ones copied along with
    // them.
    state.SetItemsProcessed(state.iterations() * 1000);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(body.size()));
}
BENCHMARK(BM_DecodeAndAppendCoursePage)->Arg(0)->Arg(9000)->Unit(benchmark::kMillisecond);

struct BenchRow {
    qint64 id = 0;
    QString title, subtitle;
    bool operator==(const BenchRow &) const = default;
};

// All rows in one page, straight from memory.
class MemoryRows final : public PaginationNotifier<BenchRow> {
protected:
    // The page argument is ignored: every load returns the same 10000 rows, and reserve avoids
    // regrowing the list while it fills.
    QCoro::Task<Page> load(int) override {
        QList<BenchRow> rows;
        rows.reserve(10000);
        for (int i = 0; i < 10000; ++i)
            rows.append({i, QStringLiteral("Lecture %1: trees and graphs").arg(i),
                         QStringLiteral("%1 min, quiz after the lecture").arg(10 + i % 50)});
        co_return Page(std::move(rows), Meta{1, 1, 1, 10000, 10000, 10000});
    }
};

const state::NotifierProvider<MemoryRows> memoryRowsProvider;

// The unused parameters are ignored. The labels end up owned by the cell through its layout, and
// the cell is returned without a parent. A stretch factor of 1 gives the title column the spare
// width, leaving the id at the right edge.
QWidget *rowWidget(QWidget *, const BenchRow &row, int, const QString &) {
    auto *cell = new QWidget;
    auto *layout = new QHBoxLayout(cell);
    auto *texts = new QVBoxLayout;
    texts->addWidget(new QLabel(row.title));
    texts->addWidget(new QLabel(row.subtitle));
    layout->addLayout(texts, 1);
    layout->addWidget(new QLabel(QString::number(row.id)));
    return cell;
}

// One pass from the top to the end in wheel-sized steps, each step laid out
// and painted.
void BM_ScrollTenThousandRows(benchmark::State &state) {
    state::Container container;
    PaginatedListWidget<BenchRow> list(container, memoryRowsProvider, rowWidget);
    list.resize(480, 800);
    list.show();
    // The events run here let the first load and layout happen. If the rows have not arrived by
    // then, the check below skips the benchmark.
    QApplication::processEvents();
    LazyItemView *view = list.itemView();
    if (view->count() != 10000) {
        state.SkipWithError("the rows were not shown");
        return;
    }
    QScrollBar *bar = view->verticalScrollBar();
    // Each step paints the viewport into this offscreen image, so painting is timed without
    // waiting for the screen.
    QImage frame(view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    // steps is reset each pass, but mostBuilt keeps the largest builtCount seen over every pass.
    int steps = 0, mostBuilt = 0;
    for (auto _ : state) {
        steps = 0;
        // A pass takes maximum/120 + 1 steps; a maximum of 0 still gives one step.
        for (int y = 0; y <= bar->maximum(); y += 120) {
            bar->setValue(y);
            view->viewport()->render(&frame);
            mostBuilt = std::max(mostBuilt, view->builtCount());
            ++steps;
            // Let the dropped rows go, as the event loop would between frames.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // The return to the top and the cleanup after it are kept out of the timing.
        state.PauseTiming();
        bar->setValue(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["steps_per_pass"] = steps;
    state.counters["most_rows_built"] = mostBuilt;
    // The rate flag turns steps into steps per second over all iterations, and the invert flag
    // turns that into seconds per step. For example, 600 steps in 1.2 s gives 500 per second,
    // printed as 2m, which is 2 ms.
    state.counters["ms_per_step"] = benchmark::Counter(
        static_cast<double>(steps), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
        benchmark::Counter::kIs1000);
}
// Three iterations are fixed, since each one is a whole pass over 10,000 rows.
BENCHMARK(BM_ScrollTenThousandRows)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
