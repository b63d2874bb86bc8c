// What a hostile server costs the window: the longest time the event loop
// did not turn ("longest_stall_ms", goal under 100 ms) and the resident
// memory the page added ("MB_added"), for
// - a course page whose name, summary, instructor, section, lesson and
//   review are 10 MB each (leaving the page is timed too: "leave_stall_ms");
// - cards whose pictures are PNGs of 5700 by 5700 pixels in about 100 KB,
//   each at its own address (HOSTILE_BOMBS of them, 25 by default);
// - a PDF attachment of "%PDF-1.4" and then junk without a length
//   (HOSTILE_PDF_MB, 300 by default) until the page says what became of it.
// Run it on a Release build, in a window of 1280 by 720.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <QApplication>
#include <QGridLayout>
#include <QTemporaryDir>
#include <QWidget>

#include <nlohmann/json.hpp>

#include "core/modules/module_loader.h"
#include "core/providers/api_providers.h"
#include "core/providers/storage_providers.h"
#include "core/services/in_memory_secure_store.h"
#include "core/services/preferences_store.h"
#include "core/widgets/app_image.h"
#include "core/widgets/image_cache.h"
#include "features/courses/presentation/attachment/course_attachment_preview_screen.h"
#include "features/courses/presentation/details/course_details_screen.h"
#include "generated/l10n/app_localizations.h"
#include "stall_watch.h"
#include "state/state.h"
#include "support/course_test_support.h"
#include "support/fixture_server.h"
#include "support/png_bomb.h"

namespace {

using bench::StallWatch;
using json = nlohmann::ordered_json;
using norvelanta::fixture::Reply;

// Both an unset variable and one that atoi reads as zero or less give the fallback, so "0", "-3"
// or "abc" all give it, and "40" gives 40.
int fromEnvironment(const char *name, int fallback) {
    const char *value = std::getenv(name);
    return value != nullptr && std::atoi(value) > 0 ? std::atoi(value) : fallback;
}

// Members are built in the order listed, so the server already has its base URL when the
// constructor builds the container, and they are destroyed in reverse, so the window and any
// screens left in it go before the container and the server.
struct HostilePage {
    norvelanta::fixture::Server server;
    QTemporaryDir dir;
    std::unique_ptr<state::Container> container;
    QWidget window;

    // Strings are loaded, and the window is shown and run for 200 ms, before any bench makes its
    // StallWatch, so showing the empty window never counts as a stall.
    HostilePage() {
        AppLocalizations::load(QStringLiteral("en"));
        // Only the base URL, the preferences file (in the temporary folder) and the secure store
        // are overridden, so every request the screens make goes to the fixture server.
        container = std::make_unique<state::Container>(std::vector<state::Override>{
            baseUrlProvider.overrideWithValue(QString::fromStdString(server.baseUrl())),
            preferencesStoreProvider.overrideWithValue(std::shared_ptr<PreferencesStore>(
                PreferencesStore::open(dir.filePath(QStringLiteral("preferences.json"))))),
            secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>()),
        });
        window.resize(1280, 720);
        window.show();
        bench::runFor(200);
    }
};

void BM_DetailsPageTenMegabyteTexts(benchmark::State &state) {
    HostilePage page;
    // 10 << 20 is 10,485,760 bytes of 'w', used for every long field below.
    const std::string huge(10 << 20, 'w');
    json course = course_test::courseJson("hostile", huge);
    course["short_description"] = huge;
    course["instructor"]["name"] = huge;
    // Three answers are registered, one each for the course, its sections and its reviews; the
    // wait below counts those three requests.
    page.server.reply("GET", "/api/v1/courses/show/hostile", Reply::json(json{{"data", course}}.dump()));
    const json tree = json::array({course_test::sectionJson(1, huge, json::array({course_test::lectureJson(5, huge)}))});
    page.server.reply("GET", "/api/v1/courses/sections/hostile", Reply::json(json{{"data", tree}}.dump()));
    const json reviews = course_test::pageJson(json::array({course_test::reviewJson(1, huge, 4, huge)}));
    page.server.reply("GET", "/api/v1/courses/reviews/hostile", Reply::json(reviews.dump()));

    double openStall = 0, leaveStall = 0, added = 0;
    for (auto _ : state) {
        // Resident memory is read before the screen exists; MB_added is what remains above it once
        // the page has settled.
        const double before = bench::baselineResidentBytes();
        StallWatch watch;
        auto *screen = new CourseDetailsScreen(*page.container, QStringLiteral("hostile"), &page.window);
        screen->resize(page.window.size());
        screen->show();
        // Waits up to 60 s for the three requests; if fewer came, the page never loaded and
        // nothing would be measured.
        if (!bench::runUntil([&] { return page.server.requestCount() >= 3; }, 60000)) {
            state.SkipWithError("the page asked for nothing");
            break;
        }
        // Until everything has come and settled.
        bench::runFor(8000);
        // The open stall is read before leaving, because restarting the watch below clears it.
        openStall = watch.longestMs();
        added = bench::residentBytes() - before;
        watch.restart();
        delete screen;
        // Objects deleted later with deleteLater are destroyed here, so their cost falls inside
        // the leave window rather than after it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        bench::runFor(2000);
        leaveStall = watch.longestMs();
    }
    // The headline figure is the worse of opening and leaving.
    state.counters["longest_stall_ms"] = std::max(openStall, leaveStall);
    state.counters["open_stall_ms"] = openStall;
    state.counters["leave_stall_ms"] = leaveStall;
    state.counters["MB_added"] = added / (1024.0 * 1024.0);
}
BENCHMARK(BM_DetailsPageTenMegabyteTexts)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CardsOfPictureBombs(benchmark::State &state) {
    HostilePage page;
    const int count = fromEnvironment("HOSTILE_BOMBS", 25);
    // The same reply is served at each of count distinct paths, so no two pictures share a URL.
    Reply bomb = Reply::text(norvelanta::test::pngBomb(5700));
    bomb.contentType = "image/png";
    for (int i = 0; i < count; ++i)
        page.server.reply("GET", "/bomb-" + std::to_string(i) + ".png", bomb);

    double stall = 0, added = 0;
    int shown = 0;
    for (auto _ : state) {
        const double before = bench::baselineResidentBytes();
        StallWatch watch;
        auto *cards = new QWidget(&page.window);
        auto *grid = new QGridLayout(cards);
        QList<AppImage *> pictures;
        ImageCache &images = *page.container->read(imageCacheProvider);
        // Five to a row: picture 7 goes to row 1, column 2, and 25 pictures fill five rows.
        for (int i = 0; i < count; ++i) {
            const QString url = QString::fromStdString(page.server.url("/bomb-" + std::to_string(i) + ".png"));
            auto *picture = AppImage::network(images, url, Qt::KeepAspectRatioByExpanding, 220, 124);
            grid->addWidget(picture, i / 5, i % 5);
            pictures.append(picture);
        }
        cards->resize(page.window.size());
        cards->show();
        // Waits up to five minutes for the cache to stop loading; the result is ignored, so a
        // timeout still reports a stall, memory and how many pictures showed.
        bench::runUntil([&] { return !images.loading(); }, 300000);
        bench::runFor(500);
        stall = watch.longestMs();
        added = bench::residentBytes() - before;
        // pictures_shown counts how many of the pictures ended up with an image; with one
        // iteration it is that run's count.
        for (const AppImage *picture : pictures)
            shown += picture->hasImage() ? 1 : 0;
        // Deleting the card widget also deletes its grid and every picture, which are its
        // children.
        delete cards;
    }
    state.counters["longest_stall_ms"] = stall;
    state.counters["MB_added"] = added / (1024.0 * 1024.0);
    state.counters["pictures_shown"] = shown;
}
BENCHMARK(BM_CardsOfPictureBombs)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_AttachmentOfJunkWithoutALength(benchmark::State &state) {
    HostilePage page;
    const std::size_t megabytes = std::size_t(fromEnvironment("HOSTILE_PDF_MB", 300));
    // A PDF's first line, then made as it goes without a length.
    Reply junk = Reply::generated(megabytes << 20, true);
    junk.contentType = "application/pdf";
    page.server.reply("GET", "/junk.pdf", junk);

    double stall = 0, added = 0, peak = 0;
    for (auto _ : state) {
        const double before = bench::baselineResidentBytes();
        StallWatch watch;
        auto *screen = new CourseAttachmentPreviewScreen(
            *page.container, QString::fromStdString(page.server.url("/junk.pdf")), QStringLiteral("Notes"), &page.window);
        screen->resize(page.window.size());
        screen->show();
        // The predicate runs on every check, so peak records the highest memory reached while the
        // attachment was still loading, for up to ten minutes.
        bench::runUntil(
            [&] {
                peak = std::max(peak, bench::residentBytes() - before);
                return screen->shown() != CourseAttachmentPreviewScreen::Shown::loading;
            },
            600000);
        bench::runFor(500);
        stall = watch.longestMs();
        added = bench::residentBytes() - before;
        // The counter holds the Shown value as an integer, recording what the screen made of the
        // junk before it is deleted.
        state.counters["shown"] = int(screen->shown());
        delete screen;
    }
    state.counters["longest_stall_ms"] = stall;
    state.counters["MB_added"] = added / (1024.0 * 1024.0);
    state.counters["MB_peak"] = peak / (1024.0 * 1024.0);
}
BENCHMARK(BM_AttachmentOfJunkWithoutALength)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
