// What an about text costs to open: parsing, measuring its height for the
// column's width (as the layout asks, several times) and laying it out and
// painting the first screen of it, until the view has settled at its full
// height. A long text is parsed on a worker and laid out in slices, so the
// window keeps turning meanwhile: "longest_stall_ms" is the longest time the
// event loop did not turn while the text opened, "shown_ms" when its first
// screen was on, "settled_ms" when it had settled (the mean of the runs; the
// time of a run also counts painting the window and closing it), and
// "layouts" how often the document was laid out at a width. Aims: 1 MB
// settles in at most 0.5 s in a Release build; no stall over about 100 ms,
// even for 30 MB.
//
// The full screen path: the about page in a window, against a loopback
// server whose site settings hold 31 MB of about text, from the page's
// making until the text has settled, then while it is scrolled to its end:
// the longest stall (goal: under 100 ms) and the resident memory added.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <QScrollBar>
#include <QTemporaryDir>

#include "core/design_system/app_fonts.h"
#include "core/providers/api_providers.h"
#include "core/providers/storage_providers.h"
#include "core/services/in_memory_secure_store.h"
#include "core/services/preferences_store.h"
#include "core/widgets/html_view.h"
#include "features/profile/presentation/about_us_screen.h"
#include "generated/l10n/app_localizations.h"
#include "seed/site_settings.h"
#include "stall_watch.h"
#include "state/state.h"
#include "support/fixture_server.h"

namespace {

QString paragraphs(qsizetype bytes) {
    const QString one = QStringLiteral(
        "<p>Norvelanta brings courses from universities and instructors to learners in Arabic and English, "
        "with video lessons, quizzes, live meetings and attachments, also offline.</p>\n");
    QString html;
    html.reserve(bytes + one.size());
    while (html.size() < bytes)
        html += one;
    return html;
}

void opens(benchmark::State &state, qsizetype bytes) {
    // The app's fonts, as the about page has them: without them the text is
    // laid out in the font the system gives for the missing family (here the
    // Arabic one, slower and half again as tall).
    AppFonts::load();
    const QString html = paragraphs(bytes);
    double longestStall = 0;
    double shown = 0;
    double settled = 0;
    int layouts = 0;
    for (auto _ : state) {
        // As the about page has it: a column in a scroll area.
        QScrollArea window;
        window.setWidgetResizable(true);
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        window.setWidget(content);
        window.resize(800, 600);
        window.show();

        QElapsedTimer sinceTurn;
        QElapsedTimer sinceOpen;
        double stall = 0;
        HtmlView *view = nullptr;
        double shownAt = -1;
        QTimer ticker;
        ticker.setInterval(0);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            stall = std::max(stall, sinceTurn.nsecsElapsed() / 1e6);
            sinceTurn.restart();
            if (shownAt < 0 && view && view->document()->characterCount() > 1) shownAt = sinceOpen.nsecsElapsed() / 1e6;
        });

        sinceTurn.start();
        sinceOpen.start();
        view = new HtmlView(nullptr, html);
        column->addWidget(view);
        column->addStretch();
        QEventLoop loop;
        QObject::connect(view, &HtmlView::settled, &loop, &QEventLoop::quit);
        ticker.start();
        if (!view->isSettled()) loop.exec();
        settled += sinceOpen.nsecsElapsed() / 1e6;
        benchmark::DoNotOptimize(view->heightForWidth(view->width()));
        benchmark::DoNotOptimize(window.grab(QRect(0, 0, 800, 600)));
        stall = std::max(stall, sinceTurn.nsecsElapsed() / 1e6);
        ticker.stop();
        longestStall = std::max(longestStall, stall);
        layouts = view->measuredLayouts();
        shown = std::max(shown, shownAt < 0 ? sinceOpen.nsecsElapsed() / 1e6 : shownAt);
    }
    state.counters["layouts"] = layouts;
    state.counters["longest_stall_ms"] = longestStall;
    state.counters["shown_ms"] = shown;
    state.counters["settled_ms"] = settled / double(state.iterations());
}

void BM_HtmlViewOpensAMegabyteOfParagraphs(benchmark::State &state) {
    opens(state, 1024 * 1024);
}
BENCHMARK(BM_HtmlViewOpensAMegabyteOfParagraphs)->Unit(benchmark::kMillisecond)->Iterations(3);

// The largest about text a server may send is a little over this.
void BM_HtmlViewOpensThirtyMegabytesOfParagraphs(benchmark::State &state) {
    opens(state, 30 * 1024 * 1024);
}
BENCHMARK(BM_HtmlViewOpensThirtyMegabytesOfParagraphs)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_AboutPageFullScreenPath(benchmark::State &state) {
    AppFonts::load();
    AppLocalizations::load(QStringLiteral("en"));
    norvelanta::fixture::Server server;
    nlohmann::ordered_json settings = norvelanta::demo::siteSettings();
    settings["about_us"] = paragraphs(31 * 1024 * 1024).toStdString();
    server.reply("GET", "/api/v1/site-setting",
                 norvelanta::fixture::Reply::json(nlohmann::ordered_json{{"data", settings}}.dump()));
    QTemporaryDir dir;
    double openStall = 0, scrollStall = 0, settled = 0, added = 0;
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
        bench::runFor(200);
        bench::StallWatch watch;
        QElapsedTimer sinceOpen;
        sinceOpen.start();
        auto *screen = new AboutUsScreen(container, &window);
        screen->resize(window.size());
        screen->show();
        const bool done = bench::runUntil([&] { return screen->htmlView() && screen->htmlView()->isSettled(); }, 600000);
        if (!done) {
            state.SkipWithError("the about text did not settle");
            break;
        }
        settled = sinceOpen.nsecsElapsed() / 1e6;
        bench::runFor(300);
        openStall = watch.longestMs();

        // To its end a screen at a time, one step a turn.
        watch.restart();
        QScrollArea *area = nullptr;
        for (QWidget *w = screen->htmlView()->parentWidget(); w && !area; w = w->parentWidget())
            area = qobject_cast<QScrollArea *>(w);
        if (area) {
            QScrollBar *bar = area->verticalScrollBar();
            for (int step = 0; step < 200 && bar->value() < bar->maximum(); ++step) {
                bar->setValue(bar->value() + bar->maximum() / 100 + 1);
                bench::runFor(10);
            }
        }
        scrollStall = watch.longestMs();
        if (added == 0) added = bench::residentBytes() - before;
        state.PauseTiming();
        delete screen;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["longest_stall_ms"] = std::max(openStall, scrollStall);
    state.counters["open_stall_ms"] = openStall;
    state.counters["scroll_stall_ms"] = scrollStall;
    state.counters["settled_ms"] = settled;
    state.counters["MB_added"] = added / (1024.0 * 1024.0);
}
BENCHMARK(BM_AboutPageFullScreenPath)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
