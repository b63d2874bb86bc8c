#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "core/design_system/app_theme.h"
#include "core/routes/keyboard_focus.h"
#include "core/routes/navigator.h"
#include "core/routes/snack_bar_host.h"
#include "core/utils/snack_bars.h"
#include "state/clock.h"
#include "features/main/presentation/main_bottom_nav_bar.h"
#include "support/navigation_test_support.h"
#include "support/widgets_test_support.h"

namespace {

class MainBottomNavBarTest : public WidgetsTest {
protected:
    // The fully inked pixel of a tab's label: the darkest one of its box.
    static QColor inkOf(const QImage &image, const QWidget *bar, const MainNavTab *tab) {
        const auto *label = tab->findChild<QLabel *>();
        const QRect box(label->mapTo(bar, QPoint(0, 0)), label->size());
        QRgb darkest = qRgb(255, 255, 255);
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                if (qGray(image.pixel(x, y)) < qGray(darkest)) darkest = image.pixel(x, y);
        return QColor(darkest);
    }

    static bool near(const QColor &a, const QColor &b) {
        return qAbs(a.red() - b.red()) <= 24 && qAbs(a.green() - b.green()) <= 24 && qAbs(a.blue() - b.blue()) <= 24;
    }

    // Whether a ring stands round `tab`: the ring is drawn just outside the
    // tab's edge, so some pixel of the window just above or below the middle
    // half of the tab (clear of its neighbours' rings) differs from `clean`,
    // a grab of the window while no ring was shown.
    static bool ringPainted(QWidget *window, MainNavTab *tab, const QImage &clean) {
        QCoreApplication::processEvents();
        const QImage now = window->grab().toImage();
        const QRect edge(tab->mapTo(window, QPoint(0, 0)), tab->size());
        for (int x = edge.left() + edge.width() / 4; x <= edge.right() - edge.width() / 4; ++x)
            for (const int y : {edge.top() - 4, edge.top() - 3, edge.top() - 2, edge.top() - 1, edge.bottom() + 1,
                                edge.bottom() + 2, edge.bottom() + 3, edge.bottom() + 4})
                if (now.rect().contains(x, y) && now.pixel(x, y) != clean.pixel(x, y)) return true;
        return false;
    }
};

TEST_F(MainBottomNavBarTest, TheSelectedLabelIsPrimaryTheOthersGray700) {
    MainBottomNavBar bar;
    bar.resize(390, 80);
    bar.show();
    const AppColor &colors = AppTheme::colors();
    for (int selected : {0, 3}) {
        SCOPED_TRACE(selected);
        bar.setCurrentIndex(selected);
        QCoreApplication::processEvents();
        const QImage image = bar.grab().toImage();
        for (int i = 0; i < bar.count(); ++i) {
            SCOPED_TRACE(i);
            const QColor ink = inkOf(image, &bar, bar.tab(i));
            const QColor expected = i == selected ? colors.primary() : colors.gray700();
            EXPECT_TRUE(near(ink, expected)) << qPrintable(ink.name()) << " for " << qPrintable(expected.name());
        }
    }
}

// Focus that the window hands over when it opens (as after a restart) shows
// no ring; the navigator's ring follows the keyboard once it moves the focus.
TEST_F(MainBottomNavBarTest, OnlyFocusTheKeyboardMovedShowsARing) {
    state::Container container;
    MainBottomNavBar *bar = nullptr;
    QLineEdit *field = nullptr;
    Navigator navigator(container,
                        {{"/bar", "/bar",
                          [&](state::Container &, const RouteRequest &) -> QWidget * {
                              auto *page = new QWidget;
                              page->setAutoFillBackground(true);
                              auto *column = new QVBoxLayout(page);
                              bar = new MainBottomNavBar(page);
                              field = new QLineEdit(page);
                              column->addWidget(bar);
                              column->addWidget(field);
                              return page;
                          }}},
                        QStringLiteral("/bar"));
    const auto ringOn = [&](MainNavTab *tab) { return navigator.keyboardFocus()->markedWidget() == tab; };
    navigator.resize(390, 160);
    navigator.show();
    navigator.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&navigator));
    QCoreApplication::processEvents();
    const QImage clean = navigator.grab().toImage();
    bar->tab(0)->setFocus(Qt::ActiveWindowFocusReason);
    ASSERT_TRUE(bar->tab(0)->hasFocus());
    EXPECT_FALSE(ringOn(bar->tab(0)));
    EXPECT_FALSE(ringPainted(&navigator, bar->tab(0), clean));

    QTest::keyClick(bar->tab(0), Qt::Key_Tab);
    ASSERT_TRUE(bar->tab(1)->hasFocus());
    EXPECT_TRUE(ringOn(bar->tab(1)));
    EXPECT_TRUE(ringPainted(&navigator, bar->tab(1), clean));
    EXPECT_FALSE(ringPainted(&navigator, bar->tab(0), clean));

    // A click elsewhere takes the focus, and the ring with it.
    QTest::mouseClick(field, Qt::LeftButton);
    ASSERT_TRUE(field->hasFocus());
    EXPECT_FALSE(ringOn(bar->tab(1)));
    EXPECT_FALSE(ringPainted(&navigator, bar->tab(1), clean));

    // Focus put there by the program, not by a key, shows none either.
    bar->tab(2)->setFocus(Qt::OtherFocusReason);
    EXPECT_FALSE(ringOn(bar->tab(2)));
}

TEST_F(MainBottomNavBarTest, ASnackBarStandsAboveTheBar) {
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    column->addStretch(1);
    auto *bar = new MainBottomNavBar(&window);
    column->addWidget(bar);
    window.resize(390, 700);
    auto *host = new SnackBarHost(&window, std::make_shared<state::FakeClock>());
    window.show();
    QCoreApplication::processEvents();

    SnackBars::showSuccessSnackBar(&window, QStringLiteral("Saved"));
    QCoreApplication::processEvents();
    ASSERT_TRUE(host->isVisible());
    EXPECT_LT(host->geometry().bottom(), bar->geometry().top());
    // Every tab still takes its click.
    EXPECT_EQ(window.childAt(bar->tab(2)->geometry().center() + bar->pos()), bar->tab(2));
}

} // namespace
