/*
 * Runs the onboarding screen inside a navigator from the startup fixture. It checks Next, Skip,
 * the page dots, drags in both layout directions and the window title. `open` makes a container,
 * routes to /onboarding and keeps the shown screen in a QPointer. Leaving is judged by the
 * navigator holding only /main and by the seen flag, read back from the preferences file by a
 * fresh service. Page moves run on the fixture's clock through `animations`, so `movesInTimeTo`
 * advances time by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include "core/routes/window_title.h"
#include "core/services/preferences_service.h"
#include "generated/l10n/app_localizations.h"
#include "core/widgets/app_buttons.h"
#include "features/onboarding/presentation/onboarding_page_view.h"
#include "features/onboarding/presentation/onboarding_screen.h"
#include "features/onboarding/presentation/page_indicator.h"
#include "support/startup_test_support.h"
#include "state/clock_animation_driver.h"

namespace {

using namespace startup_test;

class OnboardingScreenTest : public ::testing::Test, public StartupFixture {
protected:
    void open() {
        makeContainer(false);
        openNavigator(QStringLiteral("/onboarding"), {screenRoute<OnboardingScreen>(QStringLiteral("/onboarding"))});
        navigator->show();
        screen = qobject_cast<OnboardingScreen *>(navigator->currentPage());
        ASSERT_NE(screen, nullptr);
    }

    bool seen() const {
        // What a later start reads from the file.
        return PreferencesServiceImpl(PreferencesStore::open(preferences->path())).isOnboardingSeen();
    }

    void leftOnboarding() {
        EXPECT_EQ(navigator->currentName(), "/main");
        EXPECT_EQ(navigator->pageCount(), 1);
        // This is waited for rather than checked at once, so a write that lands after the
        // navigation still passes.
        EXPECT_TRUE(waitUntil([&] { return seen(); }));
    }

    // Ends the page view's move, which runs on the fixture's clock, and
    // says whether it ended on `page`; half way it is still on its way.
    ::testing::AssertionResult movesInTimeTo(double page) {
        state::ClockAnimationDriver::takeInStartedAnimations();
        // Half the move's length: 150 ms when kPageChangeMs is 300.
        const std::chrono::milliseconds half(OnboardingPageView::kPageChangeMs / 2);
        clock->advance(half);
        const double before = screen->pageView()->offset();
        // The second half plus 20 ms takes the clock past the end. The move must have been more
        // than 1e-3 from `page` at the midpoint and rest within 1e-9 of it at the end.
        clock->advance(half + std::chrono::milliseconds(20));
        const double after = screen->pageView()->offset();
        if (std::abs(before - page) > 1e-3 && std::abs(after - page) < 1e-9) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "offset " << before << " then " << after << ", not " << page;
    }

    QPointer<OnboardingScreen> screen;
    state::ClockAnimationDriver animations{clock};
};

TEST_F(OnboardingScreenTest, NextMovesOnePageAndLeavesFromTheLast) {
    open();
    OnboardingPageView *pages = screen->pageView();
    // Three pages: two Next clicks reach pages 1 and 2, and the third click leaves.
    ASSERT_EQ(pages->count(), 3);
    for (int expected : {1, 2}) {
        QTest::mouseClick(screen->nextButton(), Qt::LeftButton);
        EXPECT_EQ(pages->currentPage(), expected);
        EXPECT_EQ(navigator->currentName(), "/onboarding");
    }
    // Turning pages does not yet write the seen flag.
    EXPECT_FALSE(seen());
    QTest::mouseClick(screen->nextButton(), Qt::LeftButton);
    leftOnboarding();
}

// The window names the page shown, in the interface's language.
TEST_F(OnboardingScreenTest, TheWindowsTitleNamesThePageShown) {
    for (const char *code : {"en", "ar"}) {
        SCOPED_TRACE(code);
        // The navigator and container are dropped before new texts load, so `open` builds
        // everything again in that language.
        navigator.reset();
        container.reset();
        AppLocalizations::load(QString::fromLatin1(code));
        const AppLocalizations &texts = AppLocalizations::of(QString::fromLatin1(code));
        open();
        // Made after `open`, so the title already names the first page.
        new WindowTitle(navigator.get(), navigator.get());
        // Each title is the page's label, then an en dash set between spaces, then the app name.
        const QString app = QStringLiteral(" \u2013 ") + texts.splashScreenAppNameLabel();
        EXPECT_EQ(navigator->window()->windowTitle(), texts.onBoardingScreenFirstViewLabel() + app);
        QTest::mouseClick(screen->nextButton(), Qt::LeftButton);
        EXPECT_EQ(navigator->window()->windowTitle(), texts.onBoardingScreenSecondViewLabel() + app);
        // A jump made in code updates the title too, not only a click.
        screen->pageView()->jumpToPage(2);
        EXPECT_EQ(navigator->window()->windowTitle(), texts.onBoardingScreenThirdViewLabel() + app);
    }
    AppLocalizations::load(QStringLiteral("en"));
}

TEST_F(OnboardingScreenTest, SkipLeavesFromEveryPage) {
    for (int page : {0, 1, 2}) {
        SCOPED_TRACE(page);
        navigator.reset();
        container.reset();
        // Removing the preferences file clears the seen flag that the previous round wrote.
        QFile::remove(dir.filePath(QStringLiteral("preferences.json")));
        open();
        screen->pageView()->jumpToPage(page);
        QTest::mouseClick(screen->skipButton(), Qt::LeftButton);
        leftOnboarding();
    }
}

TEST_F(OnboardingScreenTest, ADotGoesStraightToItsPage) {
    open();
    PageIndicator *dots = screen->indicator();
    QSignalSpy changes(screen->pageView(), &OnboardingPageView::currentPageChanged);
    // Clicks the centre of the third dot.
    QTest::mouseClick(dots, Qt::LeftButton, {}, dots->dotRect(2).center().toPoint());
    EXPECT_EQ(screen->pageView()->currentPage(), 2);
    // One change signal only, so going straight from 0 to 2 does not pass through page 1.
    ASSERT_EQ(changes.size(), 1);
    // The move takes its 300 ms, then the view rests on the page.
    EXPECT_TRUE(movesInTimeTo(2.0));
    QTest::mouseClick(dots, Qt::LeftButton, {}, dots->dotRect(0).center().toPoint());
    EXPECT_EQ(screen->pageView()->currentPage(), 0);
}

TEST_F(OnboardingScreenTest, ADragTowardsTheStartShowsTheNextPageInEitherDirection) {
    for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(int(direction));
        navigator.reset();
        container.reset();
        open();
        navigator->setLayoutDirection(direction);
        OnboardingPageView *pages = screen->pageView();
        const int w = pages->width();
        ASSERT_GT(w, 100);
        // Left to right, a leftward drag goes forward; right to left, a rightward drag does.
        const int sign = direction == Qt::LeftToRight ? -1 : 1;
        const QPoint from(w / 2, pages->height() / 2);
        // The drag covers a third of the width, for example 100 px when w is 300.
        const QPoint to = from + QPoint(sign * w / 3, 0);
        QTest::mousePress(pages, Qt::LeftButton, {}, from);
        QTest::mouseMove(pages, to);
        QTest::mouseRelease(pages, Qt::LeftButton, {}, to);
        EXPECT_EQ(pages->currentPage(), 1);
        EXPECT_TRUE(movesInTimeTo(1.0));
        // A short drag back the other way snaps to where it was.
        const QPoint nudge = from - QPoint(sign * w / 20, 0);
        QTest::mousePress(pages, Qt::LeftButton, {}, from);
        QTest::mouseMove(pages, nudge);
        QTest::mouseRelease(pages, Qt::LeftButton, {}, nudge);
        EXPECT_EQ(pages->currentPage(), 1);
    }
}

TEST_F(OnboardingScreenTest, SkipStaysAtTheRightEndAndTitlesKeepTheirLanguage) {
    open();
    const QString firstTitle = AppLocalizations::of(QStringLiteral("en")).onBoardingScreenFirstViewLabel();
    for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(int(direction));
        const bool arabic = direction == Qt::RightToLeft;
        navigator->setLayoutDirection(direction);
        navigator->setLocale(QLocale(arabic ? QLocale::Arabic : QLocale::English));
        QCoreApplication::processEvents();
        const QRect skip = screen->skipButton()->geometry();
        // Skip stays in the right half in both directions.
        EXPECT_GT(skip.center().x(), screen->width() / 2);
        const auto &texts = AppLocalizations::of(QString::fromLatin1(arabic ? "ar" : "en"));
        EXPECT_EQ(screen->skipButton()->text(), texts.onBoardingScreenSkipButtonLabel());
        EXPECT_EQ(screen->nextButton()->text(), texts.onBoardingScreenNextButtonLabel());
        // The first title keeps the English text it had at `open`, though the locale turns Arabic,
        // while Skip and Next follow the locale.
        EXPECT_EQ(screen->pageView()->page(0)->findChild<QLabel *>(QStringLiteral("title"))->text(), firstTitle);
    }
}

} // namespace
