// What an about text of 1 MB of ordinary paragraphs costs to open: parsing,
// measuring its height for the column's width (as the layout asks, several
// times) and laying out and painting the first screen of it. Aim: well
// under a second in a Release build.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QVBoxLayout>

#include "core/widgets/html_view.h"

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

void BM_HtmlViewOpensAMegabyteOfParagraphs(benchmark::State &state) {
    const QString html = paragraphs(1024 * 1024);
    for (auto _ : state) {
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        auto *view = new HtmlView(nullptr, html);
        column->addWidget(view);
        window.resize(800, 600);
        window.show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(view->heightForWidth(view->width()));
        benchmark::DoNotOptimize(window.grab(QRect(0, 0, 800, 600)));
        state.counters["layouts"] = view->measuredLayouts();
    }
}
BENCHMARK(BM_HtmlViewOpensAMegabyteOfParagraphs)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
