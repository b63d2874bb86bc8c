/*
 * Runs the generic paginated list against the row server and checks what it shows and asks for:
 * the first load and its placeholders, building only rows near the viewport, next-page loading at
 * the scroll threshold, filling tall views, failed pages and retry, debounced search driven by the
 * fake clock, grid layout, and refresh by F5 or a wheel turn. Each test gets its own RowsServer
 * and Harness; make builds and shows a widget on that container, settled waits for body and footer
 * to stop loading, and quiet proves no load is in flight before request counts are compared.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "core/api/pagination/widgets/paginated_list_widget.h"
#include "core/api/widgets/app_error_widget.h"
#include "generated/l10n/app_localizations.h"
#include "paged_list_fixture.h"

using namespace paged_list_test;
using namespace std::chrono_literals;
using Body = PaginatedListWidgetBase::Body;
using Form = AsyncPaginatedWidget::Form;

namespace {

using Widget = PaginatedListWidget<Row>;

// Polls while processing events, returning false if the condition is still unmet after ms
// milliseconds.
bool waitFor(const std::function<bool()> &condition, int ms = 5000) {
    return QTest::qWaitFor(condition, ms);
}

bool everyLoadArrived(state::Container &container, const norvelanta::fixture::Server &server) {
    // Turns of the event loop, not time: a load the list starts by itself
    // (after a layout, a scroll, a queued fill) has begun after these.
    for (int turn = 0; turn < 10; ++turn)
        QApplication::processEvents();
    // Each begun load bumps this counter before its request goes out, so once the server has
    // recorded at least as many requests, none is still on its way.
    const std::size_t begun = *container.read(loadsBegunProvider);
    return waitFor([&] { return server.requestCount() >= begun; });
}

QAbstractButton *buttonLabelled(QWidget *root, const QString &text) {
    if (!root) return nullptr;
    for (auto *button : root->findChildren<QAbstractButton *>())
        if (button->text() == text && button->isVisible()) return button;
    return nullptr;
}

QString rowText(const Widget &w, int index) {
    auto *label = qobject_cast<QLabel *>(w.itemView()->itemWidget(index));
    return label ? label->text() : QString();
}

class PaginatedListWidgetTest : public ::testing::Test {
protected:
    // The root widget loads the texts before any screen shows.
    void SetUp() override { AppLocalizations::load(QStringLiteral("en")); }

    // 356 high leaves a 300-high item view under the 56-high search bar.
    std::unique_ptr<Widget> make(Widget::Options options = {}, QSize size = {400, 356}) {
        auto w = std::make_unique<Widget>(h.container, rowsProvider, rowLabel, std::move(options));
        w->resize(size);
        w->show();
        return w;
    }
    bool settled(const Widget &w) {
        return waitFor([&] { return w.body() != Body::loading && w.footer()->form() != Form::loading; });
    }
    // Lets the list do whatever it would do on its own, then waits until
    // every load it began has reached the server: what the server saw is
    // then all that was asked for.
    void quiet() { ASSERT_TRUE(everyLoadArrived(h.container, rows.server)); }

    // Declared before h, so the server exists when the harness is built from it.
    RowsServer rows;
    Harness h{rows.server};
};

TEST_F(PaginatedListWidgetTest, ShowsTheFirstPageBuildingOnlyRowsNearTheView) {
    // One page of 50 rows with lastPage 1, so no further page is asked for.
    rows.setShape(50, 1);
    auto w = make();
    EXPECT_EQ(w->body(), Body::loading);
    ASSERT_TRUE(settled(*w));
    EXPECT_EQ(w->body(), Body::items);
    EXPECT_EQ(w->itemView()->count(), 50);
    EXPECT_EQ(rowText(*w, 0), QStringLiteral("Row 101000"));
    // A 300-high view over 56-high rows: the view and half a view either side.
    EXPECT_LT(w->itemView()->builtCount(), 15);
    EXPECT_EQ(w->itemView()->itemWidget(49), nullptr);

    QScrollBar *bar = w->itemView()->verticalScrollBar();
    // At the bottom the first rows are far outside the built band and have been dropped.
    bar->setValue(bar->maximum());
    EXPECT_EQ(rowText(*w, 49), QStringLiteral("Row 101049"));
    EXPECT_EQ(w->itemView()->itemWidget(0), nullptr);
    const QRect last = w->itemView()->itemWidget(49)->geometry();
    EXPECT_EQ(last.height(), 40);
    // 16 of padding on each side: left at 16, width the viewport less 32.
    EXPECT_EQ(last.left(), 16);
    EXPECT_EQ(last.width(), w->itemView()->viewport()->width() - 32);
    // The footer's 16-high gap ends the content.
    EXPECT_EQ(last.bottom() + 1 + 16, w->itemView()->viewport()->height());
}

TEST_F(PaginatedListWidgetTest, ScrollingTo95PercentAsksForTheNextPageOnce) {
    auto w = make();
    ASSERT_TRUE(settled(*w));
    // Page 2 is held 200 ms so its request is still in flight while the later scrolls arrive.
    rows.delay("2", 200ms);
    QScrollBar *bar = w->itemView()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(static_cast<int>(bar->maximum() * 0.9));
    quiet();
    EXPECT_EQ(rows.requestsFor("2"), 0u);

    // Repeated moves past 95% while page 2 is pending must not start a second request.
    for (double at : {0.95, 0.97, 1.0, 0.96, 1.0}) {
        bar->setValue(static_cast<int>(std::ceil(bar->maximum() * at)));
        QApplication::processEvents();
    }
    EXPECT_TRUE(waitFor([&] { return w->footer()->form() == Form::loading; }));
    ASSERT_TRUE(settled(*w));
    EXPECT_EQ(rows.requestsFor("2"), 1u);
    EXPECT_EQ(w->shownItems().size(), 20);
    // Row 0 of page 2 from the first answered first page: 100000 + 2000 + 0.
    EXPECT_EQ(w->shownItems()[10].id, 102000);
    EXPECT_EQ(rows.requestsFor("3"), 0u);
}

// Ten 40-high rows with 16-high gaps and the 16-high footer: 560 per page.
TEST_F(PaginatedListWidgetTest, PagesAreLoadedUntilTheyFillATallView) {
    struct Case {
        int viewHeight;
        std::size_t pages;
    };
    // Each case has its own server and harness so request counts start at zero. 1944 needs 4 pages
    // since 3 give 1680; 1000 needs 2 since 1 gives 560; 5000 stops at the 5 pages the server has.
    for (const Case c : {Case{1944, 4}, Case{1000, 2}, Case{5000, 5}}) {
        SCOPED_TRACE(c.viewHeight);
        RowsServer server;
        Harness harness(server.server);
        Widget w(harness.container, rowsProvider, rowLabel);
        // The extra 56 is the search bar, leaving the item view at viewHeight.
        w.resize(400, c.viewHeight + 56);
        w.show();
        ASSERT_TRUE(
            waitFor([&] { return server.server.requestCount() >= c.pages && w.footer()->form() == Form::idle; }));
        ASSERT_TRUE(everyLoadArrived(harness.container, server.server));
        EXPECT_EQ(server.server.requestCount(), c.pages);
        EXPECT_EQ(w.shownItems().size(), static_cast<qsizetype>(c.pages * 10));
        if (c.pages < 5) {
            EXPECT_GT(w.itemView()->verticalScrollBar()->maximum(), 0);
        }
    }
}

TEST_F(PaginatedListWidgetTest, EmptyListShowsTheEmptyViewOrTheFixedText) {
    rows.setShape(0, 1);
    struct Case {
        const char *name;
        Widget::EmptyBuilder builder;
        QString expected;
    };
    // The second case shows a builder returning null falls back to the fixed text; the third sees
    // the search text, empty here, inside the brackets.
    const std::vector<Case> cases = {
        {"no builder", {}, QStringLiteral("No data available")},
        {"builder gives nothing", [](const QString &) -> QWidget * { return nullptr; },
         QStringLiteral("No data available")},
        {"builder's view",
         [](const QString &search) -> QWidget * { return new QLabel("Nothing for [" + search + "]"); },
         QStringLiteral("Nothing for []")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Widget::Options options;
        options.emptyBuilder = c.builder;
        auto w = make(options);
        ASSERT_TRUE(settled(*w));
        EXPECT_EQ(w->body(), Body::empty);
        auto *label = qobject_cast<QLabel *>(w->placeholderView());
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), c.expected);
        EXPECT_TRUE(label->isVisible());
        // The widget is destroyed and the container's pending disposals run before the next case
        // builds its own.
        w.reset();
        h.container.flushDisposals();
    }
}

TEST_F(PaginatedListWidgetTest, FirstPageErrorRetryReloadsWithAnEmptySearchWhileTheFieldKeepsItsText) {
    rows.fail("1");
    auto w = make();
    ASSERT_TRUE(settled(*w));
    ASSERT_EQ(w->body(), Body::error);
    // The fake clock is never advanced, so the typed text stays in the field without reaching the
    // notifier's search.
    QTest::keyClicks(w->searchField(), QStringLiteral("ab"));
    QAbstractButton *retry = buttonLabelled(w->placeholderView(), QStringLiteral("Retry"));
    ASSERT_NE(retry, nullptr);
    auto *errorView = qobject_cast<AppErrorWidget *>(w->placeholderView());
    ASSERT_NE(errorView, nullptr);
    // The error view shows the message derived from the notifier's stored error.
    EXPECT_EQ(errorView->message(), errorMessage(h.container.read(rowsProvider).data.error()));

    rows.fail("1", false);
    QTest::mouseClick(retry, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return w->body() == Body::items; }));
    EXPECT_EQ(rows.requestsFor("1"), 2u);
    EXPECT_FALSE(rows.server.lastRequest()->queryValue("name").has_value());
    EXPECT_EQ(w->searchField()->text(), QStringLiteral("ab"));
    EXPECT_EQ(h.container.read(rowsProvider).search, QString());
}

TEST_F(PaginatedListWidgetTest, AFailedNextPageIsAskedForAgainByTheNextScrollOrByReload) {
    auto w = make();
    ASSERT_TRUE(settled(*w));
    rows.fail("2");
    QScrollBar *bar = w->itemView()->verticalScrollBar();
    bar->setValue(bar->maximum());
    ASSERT_TRUE(waitFor([&] { return w->footer()->form() == Form::failed; }));
    EXPECT_EQ(w->shownItems().size(), 10);
    // Nothing more is asked for until the learner acts.
    quiet();
    EXPECT_EQ(rows.requestsFor("2"), 1u);

    // Scrolling to the end again asks for the same page; the items stay.
    bar->setValue(bar->maximum() - 1);
    bar->setValue(bar->maximum());
    ASSERT_TRUE(waitFor([&] { return rows.requestsFor("2") == 2u && w->footer()->form() == Form::failed; }));
    quiet();
    EXPECT_EQ(rows.requestsFor("2"), 2u);
    EXPECT_EQ(w->shownItems().size(), 10);

    rows.fail("2", false);
    QAbstractButton *reload = buttonLabelled(w->footer(), QStringLiteral("Reload"));
    ASSERT_NE(reload, nullptr);
    QTest::mouseClick(reload, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return w->shownItems().size() == 20 && w->footer()->form() == Form::idle; }));
    // Reload asks only for the failed page, not the first; firstPages is unchanged, so item 10 is
    // item 0 plus 1000.
    EXPECT_EQ(rows.requestsFor("1"), 1u);
    EXPECT_EQ(rows.requestsFor("2"), 3u);
    EXPECT_EQ(w->shownItems()[10].id, w->shownItems()[0].id + 1000);
}

TEST_F(PaginatedListWidgetTest, TypingSearchesOnceHalfASecondAfterTheLastEdit) {
    auto w = make();
    ASSERT_TRUE(settled(*w));
    const std::size_t before = rows.requestsFor("1");
    // Keystrokes 300 ms apart each restart the half-second wait, so none of them sends a request.
    for (QChar c : QStringLiteral("abc")) {
        QTest::keyClicks(w->searchField(), QString(c));
        h.clock->advance(300ms);
    }
    EXPECT_TRUE(w->clearButton()->isVisible());
    // 300 + 199 = 499 ms after the last edit: still one short of the wait.
    h.clock->advance(199ms);
    quiet();
    EXPECT_EQ(rows.requestsFor("1"), before);
    // The 500th millisecond sends one search for the whole text.
    h.clock->advance(1ms);
    ASSERT_TRUE(waitFor([&] { return rows.requestsFor("1") == before + 1; }));
    EXPECT_EQ(rows.server.lastRequest()->queryValue("name"), "abc");
    ASSERT_TRUE(settled(*w));
    EXPECT_EQ(h.container.read(rowsProvider).search, QStringLiteral("abc"));

    // Clearing hides the clear button and restarts the same wait, ending in one request without a
    // name.
    QTest::mouseClick(w->clearButton(), Qt::LeftButton);
    EXPECT_EQ(w->searchField()->text(), QString());
    EXPECT_FALSE(w->clearButton()->isVisible());
    h.clock->advance(499ms);
    quiet();
    EXPECT_EQ(rows.requestsFor("1"), before + 1);
    h.clock->advance(1ms);
    ASSERT_TRUE(waitFor([&] { return rows.requestsFor("1") == before + 2; }));
    EXPECT_FALSE(rows.server.lastRequest()->queryValue("name").has_value());
    quiet();
    EXPECT_EQ(rows.requestsFor("1"), before + 2);
}

TEST_F(PaginatedListWidgetTest, GridFormLaysCellsOutInColumnsWithoutSeparators) {
    Widget::Options options;
    // Positionally: three columns, 10 between rows, 8 between columns, cells twice as wide as
    // high.
    options.gridDelegate = GridDelegate{3, 10, 8, 2.0};
    options.horizontalPadding = 20;
    // A separator builder is given so the test can show that grid form does not use it.
    options.separator = [] {
        auto *line = new QWidget;
        line->setObjectName(QStringLiteral("separator"));
        line->setFixedHeight(1);
        return line;
    };
    auto w = std::make_unique<Widget>(
        h.container, rowsProvider,
        [](QWidget *, const Row &row, int, const QString &) { return new QLabel(row.title); }, options);
    w->resize(416, 356);
    w->show();
    ASSERT_TRUE(settled(*w));
    LazyItemView *view = w->itemView();
    const int inner = view->viewport()->width() - 40;
    // Padding of 20 each side and two 8-wide gaps come out of the width before it splits into
    // three; the height is half the width, rounded.
    const int cell = (inner - 2 * 8) / 3;
    std::vector<QRect> cells;
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(view->itemWidget(i), nullptr);
        cells.push_back(view->itemWidget(i)->geometry());
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cells[i].top(), cells[0].top());
        EXPECT_EQ(cells[i].width(), cell);
        EXPECT_EQ(cells[i].height(), qRound(cell / 2.0));
        EXPECT_EQ(cells[i].left(), 20 + i * (cell + 8));
    }
    EXPECT_EQ(cells[3].left(), 20);
    // The fourth cell starts the second row, one cell height plus the 10 main-axis spacing below.
    EXPECT_EQ(cells[3].top(), cells[0].top() + qRound(cell / 2.0) + 10);
    EXPECT_TRUE(view->findChildren<QWidget *>(QStringLiteral("separator")).isEmpty());
}

TEST_F(PaginatedListWidgetTest, F5AndAWheelTurnAtTheTopRefreshKeepingTheItemsUntilThePageArrives) {
    auto w = make();
    ASSERT_TRUE(settled(*w));
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    // Page 1 is held 300 ms so the old items can be checked while the refresh is in flight.
    rows.delay("1", 300ms);

    const std::vector<std::pair<const char *, std::function<void()>>> triggers = {
        {"F5", [&] { QTest::keyClick(w->itemView()->viewport(), Qt::Key_F5); }},
        {"wheel up at the top",
         [&] {
             QWheelEvent up(QPointF(50, 50), w->itemView()->viewport()->mapToGlobal(QPointF(50, 50)), QPoint(),
                            QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(w->itemView()->viewport(), &up);
         }},
    };
    for (const auto &[name, trigger] : triggers) {
        SCOPED_TRACE(name);
        const std::size_t before = rows.requestsFor("1");
        const QList<Row> shown = w->shownItems();
        // Firing twice shows that a refresh already running absorbs the second trigger: one
        // request only.
        trigger();
        trigger();
        ASSERT_TRUE(w->refreshing());
        ASSERT_TRUE(waitFor([&] { return rows.requestsFor("1") == before + 1; }));
        EXPECT_EQ(w->body(), Body::items);
        EXPECT_EQ(w->shownItems(), shown);
        EXPECT_EQ(rowText(*w, 0), shown.front().title);
        ASSERT_TRUE(waitFor([&] { return !w->refreshing(); }));
        // Every page 1 request here has succeeded, so the new first page is answered number before
        // + 1 and its row 0 has id (before + 1) * 100000 + 1000.
        EXPECT_EQ(w->shownItems().front().id, static_cast<qint64>(before + 1) * 100000 + 1000);
        EXPECT_EQ(rowText(*w, 0), w->shownItems().front().title);
        EXPECT_EQ(rows.requestsFor("1"), before + 1);
    }
}

TEST_F(PaginatedListWidgetTest, AHeaderBuilderReplacesTheSearchBar) {
    struct Case {
        const char *name;
        PaginatedListWidgetBase::HeaderBuilder builder;
        bool barShown;
    };
    const std::vector<Case> cases = {
        {"nothing", [](QWidget *) { return QList<QWidget *>(); }, false},
        {"own title", [](QWidget *) { return QList<QWidget *>{new QLabel("Replies")}; }, false},
        {"the bar itself", [](QWidget *bar) { return QList<QWidget *>{bar}; }, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Widget::Options options;
        options.headerBuilder = c.builder;
        auto w = make(options);
        EXPECT_EQ(w->searchBar()->isVisible(), c.barShown);
        ASSERT_TRUE(settled(*w));
        w.reset();
        h.container.flushDisposals();
    }
    auto plain = make();
    EXPECT_TRUE(plain->searchBar()->isVisible());
    // Without a header builder the bar is shown at 56 high with the localized Search placeholder.
    EXPECT_EQ(plain->searchBar()->height(), 56);
    EXPECT_EQ(plain->searchField()->placeholderText(), QStringLiteral("Search"));
    EXPECT_TRUE(settled(*plain));
}

} // namespace
