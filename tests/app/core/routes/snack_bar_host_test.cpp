#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include "core/api/pagination/widgets/lazy_item_view.h"
#include "core/design_system/app_theme.h"
#include "core/routes/navigator.h"
#include "core/routes/snack_bar_host.h"
#include "core/utils/snack_bars.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/screen_frame.h"
#include "state/clock.h"
#include "state/container.h"
#include "support/navigation_test_support.h"

namespace {

constexpr int kWindowHeight = 640;

// A form whose main button is the frame's fixed bottom area, or stands in
// its body under `bodyHeight` pixels of other content.
ScreenFrame *form(bool inBottomArea, int bodyHeight = 200) {
    auto *frame = new ScreenFrame;
    auto *body = new QWidget;
    QVBoxLayout *column = ScreenFrame::columnLayout(body);
    column->addSpacing(bodyHeight);
    auto *button = new AppFilledButton(QStringLiteral("Save"));
    button->setObjectName(QStringLiteral("main"));
    if (inBottomArea) {
        frame->setBody(body);
        frame->setBottomArea(button);
    } else {
        column->addWidget(button);
        column->addStretch(1);
        frame->setBody(body, {}, ScreenFrame::Scrolling::None);
    }
    frame->setMainButton(button);
    return frame;
}

class SnackBarHostTest : public ::testing::Test {
protected:
    SnackBarHostTest() {
        AppTheme::apply(*qobject_cast<QApplication *>(QCoreApplication::instance()));
        window.resize(480, kWindowHeight);
    }

    void open(std::vector<AppRoute> routes, const QString &initial) {
        navigator = new Navigator(container, std::move(routes), initial, &window);
        navigator->resize(window.size());
        host = new SnackBarHost(&window, clock);
        // Made after the window showed (a second case): shown by hand.
        navigator->show();
        window.show();
        navigator->finishTransitions();
        QCoreApplication::processEvents();
    }

    static AppRoute formRoute(const QString &name, bool inBottomArea, int bodyHeight = 200) {
        return {name, name, [inBottomArea, bodyHeight](state::Container &, const RouteRequest &) -> QWidget * {
                    return form(inBottomArea, bodyHeight);
                }};
    }

    QRect inWindow(const QWidget *widget) const { return QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size()); }
    QWidget *mainButton() const { return navigator->currentPage()->findChild<QWidget *>(QStringLiteral("main")); }

    std::shared_ptr<state::FakeClock> clock = std::make_shared<state::FakeClock>();
    state::Container container;
    QWidget window;
    Navigator *navigator = nullptr;
    SnackBarHost *host = nullptr;
};

TEST_F(SnackBarHostTest, ABarStandsAboveTheFixedBottomAreaAndTheButtonStaysClickable) {
    open({formRoute("/form", true), labelRoute("/plain")}, "/form");
    SnackBars::showErrorSnackBar(navigator->currentPage(), QStringLiteral("Something went wrong"));
    QCoreApplication::processEvents();
    ASSERT_TRUE(host->isVisible());
    const QRect button = inWindow(mainButton());
    EXPECT_FALSE(host->geometry().intersects(button));
    EXPECT_LT(host->geometry().bottom(), button.top());
    // Clicks on the button reach it, not the bar.
    QWidget *atButton = window.childAt(button.center());
    EXPECT_TRUE(atButton == mainButton() || mainButton()->isAncestorOf(atButton));

    // On a page without one the bar goes back down to the window's edge.
    (void)navigator->push("/plain");
    navigator->finishTransitions();
    QCoreApplication::processEvents();
    EXPECT_EQ(host->geometry().bottom(), kWindowHeight - 16 - 1);
    navigator->pop();
    navigator->finishTransitions();
    QCoreApplication::processEvents();
    EXPECT_LT(host->geometry().bottom(), inWindow(mainButton()).top());

    // The form replaced by a page without one: the bar follows the page
    // shown down to the edge, though nothing of the form hid first.
    navigator->pushReplacement("/plain");
    navigator->finishTransitions();
    QCoreApplication::processEvents();
    EXPECT_EQ(host->geometry().bottom(), kWindowHeight - 16 - 1);
}

// A bar shown as the page over the form goes (a payment page closing with
// its failure), while that page still fades out over the form: it stands
// above the form's button at once, and after the fade.
TEST_F(SnackBarHostTest, ABarShownUnderAClosingPageStillKeepsClearOfTheButton) {
    open({formRoute("/form", true), labelRoute("/gateway")}, "/form");
    (void)navigator->push("/gateway");
    navigator->finishTransitions();
    QCoreApplication::processEvents();
    QWidget *form = navigator->pageAt(0);
    navigator->pop();
    SnackBars::showErrorSnackBar(form, QStringLiteral("Payment failed"));
    QCoreApplication::processEvents();
    ASSERT_TRUE(host->isVisible());
    EXPECT_LT(host->geometry().bottom(), inWindow(mainButton()).top());
    navigator->finishTransitions();
    flushDeletes();
    QCoreApplication::processEvents();
    EXPECT_LT(host->geometry().bottom(), inWindow(mainButton()).top());
    QWidget *atButton = window.childAt(inWindow(mainButton()).center());
    EXPECT_TRUE(atButton == mainButton() || mainButton()->isAncestorOf(atButton));
}

TEST_F(SnackBarHostTest, AMainButtonInTheBodyIsKeptClearOnlyWhereTheBarWouldCoverIt) {
    struct Case {
        const char *name;
        int bodyHeight; // above the button
        bool lifted;
    };
    // The window is 640 high: a button ending near it would be covered.
    for (const Case &c : {Case{"near the bottom edge", kWindowHeight - 24 - 24 - 56 - 8, true},
                          Case{"high up", 100, false}}) {
        SCOPED_TRACE(c.name);
        SnackBarHostTest::open({formRoute("/form", false, c.bodyHeight)}, "/form");
        SnackBars::showSuccessSnackBar(navigator->currentPage(), QStringLiteral("Saved"));
        QCoreApplication::processEvents();
        const QRect button = inWindow(mainButton());
        EXPECT_FALSE(host->geometry().intersects(button));
        EXPECT_EQ(host->geometry().bottom() < kWindowHeight - 16 - 1, c.lifted);
        delete navigator;
        delete host;
    }
}

// A form centred in a body that fits, the main button and a link under it
// (as the sign-in's "Create account") below `above` pixels of other content.
AppRoute centredFormRoute(int above) {
    return {"/centred", "/centred", [above](state::Container &, const RouteRequest &) -> QWidget * {
                auto *frame = new ScreenFrame;
                auto *body = new QWidget;
                QVBoxLayout *column = ScreenFrame::columnLayout(body);
                column->addStretch(1);
                column->addSpacing(above);
                auto *button = new AppFilledButton(QStringLiteral("Sign in"));
                button->setObjectName(QStringLiteral("main"));
                column->addWidget(button);
                column->addSpacing(16);
                auto *link = new AppTextButton(QStringLiteral("Create account"), [] {});
                link->setObjectName(QStringLiteral("link"));
                column->addWidget(link);
                column->addStretch(1);
                frame->setBody(body);
                frame->setMainButton(button);
                return frame;
            }};
}

// A bar never covers a control of a body that fits: a centred form whose
// link would be under it moves up clear of it while it shows, and back once
// it is gone; one with room to spare does not move.
TEST_F(SnackBarHostTest, ACentredFormsLastLinkIsNeverUnderTheBar) {
    struct Case {
        const char *name;
        int above;
        bool moves;
    };
    for (const Case &c : {Case{"near the bottom edge", kWindowHeight - 200, true}, Case{"room to spare", 100, false}}) {
        SCOPED_TRACE(c.name);
        SnackBarHostTest::open({centredFormRoute(c.above)}, "/centred");
        QWidget *link = navigator->currentPage()->findChild<QWidget *>(QStringLiteral("link"));
        ASSERT_NE(link, nullptr);
        const QRect before = inWindow(link);
        ASSERT_LT(before.bottom(), kWindowHeight) << "the form fits the window";

        SnackBars::showErrorSnackBar(navigator->currentPage(), QStringLiteral("Wrong password"));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        ASSERT_TRUE(host->isVisible());
        EXPECT_FALSE(host->geometry().intersects(inWindow(link)));
        EXPECT_FALSE(host->geometry().intersects(inWindow(mainButton())));
        EXPECT_EQ(inWindow(link) != before, c.moves);

        clock->advance(std::chrono::seconds(10));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_FALSE(host->isVisible());
        EXPECT_EQ(inWindow(link), before);
        delete navigator;
        delete host;
    }
}

// A page that is one list of `rowCount` rows of 40 px (30: longer than the
// window), from the top of the window: a screen's scrolling body, or the
// lazy list of the paged lists.
QWidget *listPage(bool lazy, int rowCount = 30) {
    const auto row = [](int i) {
        auto *label = new QLabel(QStringLiteral("row %1").arg(i));
        label->setObjectName(QStringLiteral("row%1").arg(i));
        label->setFixedHeight(40);
        return label;
    };
    if (!lazy) {
        auto *frame = new ScreenFrame;
        auto *content = new QWidget;
        QVBoxLayout *column = ScreenFrame::columnLayout(content);
        for (int i = 0; i < rowCount; ++i)
            column->addWidget(row(i));
        frame->setBody(content, {.side = 0, .top = 0, .bottom = 0});
        frame->scrollArea()->setObjectName(QStringLiteral("list"));
        return frame;
    }
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *list = new LazyItemView;
    list->setBuilder(row);
    list->resetItems(rowCount);
    list->setObjectName(QStringLiteral("list"));
    layout->addWidget(list);
    return page;
}

TEST_F(SnackBarHostTest, AListsEndScrollsClearOfTheBarAndTakesItsClicksTillTheBarGoes) {
    for (const bool lazy : {false, true}) {
        SCOPED_TRACE(lazy ? "lazy list" : "screen body");
        open({{"/list", "/list", [lazy](state::Container &, const RouteRequest &) { return listPage(lazy); }}},
             "/list");
        auto *area = navigator->currentPage()->findChild<QAbstractScrollArea *>(QStringLiteral("list"));
        ASSERT_NE(area, nullptr);
        const auto lastRow = [&] { return area->findChild<QWidget *>(QStringLiteral("row29")); };
        const auto toEnd = [&] {
            if (auto *lazyList = qobject_cast<LazyItemView *>(area)) lazyList->layoutNow();
            QCoreApplication::processEvents();
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
            if (auto *lazyList = qobject_cast<LazyItemView *>(area)) lazyList->layoutNow();
            QCoreApplication::processEvents();
        };
        toEnd();
        const int endWithoutBar = area->verticalScrollBar()->maximum();
        ASSERT_NE(lastRow(), nullptr);
        // Without a bar the last row ends at the window's edge.
        EXPECT_GE(inWindow(lastRow()).bottom(), kWindowHeight - 16 - 40);

        SnackBars::showErrorSnackBar(navigator->currentPage(), QStringLiteral("Something went wrong"));
        QCoreApplication::processEvents();
        ASSERT_TRUE(host->isVisible());
        toEnd();
        ASSERT_NE(lastRow(), nullptr);
        const QRect last = inWindow(lastRow());
        EXPECT_LT(last.bottom(), host->geometry().top()) << last.bottom() << " " << host->geometry().top();
        EXPECT_EQ(window.childAt(last.center()), lastRow());

        // The bar gone, so is the room.
        clock->advance(SnackBarHost::kDefaultDisplayTime + std::chrono::milliseconds(1));
        QCoreApplication::processEvents();
        EXPECT_FALSE(host->isVisible());
        toEnd();
        EXPECT_EQ(area->verticalScrollBar()->maximum(), endWithoutBar);
        delete navigator;
        delete host;
    }
}

// A list that fits the window gains no scrolling from a bar over its end:
// it keeps its whole viewport (the bar lies over rows that are all in view
// anyway), while a longer one scrolls its end clear of the bar.
TEST_F(SnackBarHostTest, AListThatFitsKeepsItsWholeViewportWhileABarShows) {
    for (const bool lazy : {false, true}) {
        SCOPED_TRACE(lazy ? "lazy list" : "screen body");
        // 600 of the window's 640 px (the lazy list's rows stand 16 px
        // apart): with the bar's room taken as well it would have to scroll.
        const int rows = lazy ? 11 : 15;
        open({{"/list", "/list",
               [lazy, rows](state::Container &, const RouteRequest &) { return listPage(lazy, rows); }}},
             "/list");
        auto *area = navigator->currentPage()->findChild<QAbstractScrollArea *>(QStringLiteral("list"));
        ASSERT_NE(area, nullptr);
        // Rows are measured as they come into view: a few layouts over.
        const auto settle = [&] {
            for (int turn = 0; turn < 5; ++turn) {
                if (auto *lazyList = qobject_cast<LazyItemView *>(area)) lazyList->layoutNow();
                QCoreApplication::processEvents();
            }
        };
        settle();
        ASSERT_EQ(area->verticalScrollBar()->maximum(), 0);
        const int viewport = area->viewport()->height();
        ASSERT_GE(viewport, 600);

        SnackBars::showErrorSnackBar(navigator->currentPage(), QStringLiteral("Something went wrong"));
        QCoreApplication::processEvents();
        ASSERT_TRUE(host->isVisible());
        // The bar does lie over the list's end.
        ASSERT_GT(area->viewport()->mapTo(&window, QPoint(0, viewport)).y(), host->geometry().top());
        settle();
        EXPECT_EQ(area->viewport()->height(), viewport);
        EXPECT_EQ(area->verticalScrollBar()->maximum(), 0);
        delete navigator;
        delete host;
    }
}

} // namespace
