#include <gtest/gtest.h>

#include "async_state_widget_test_support.h"
#include "core/api/widgets/loading_widget.h"
#include "core/design_system/app_theme.h"
#include "core/widgets/spinners.h"

namespace {

// Checks that the loading widget's spinner is 50 by 50, cycles in 1200 ms in the theme's primary
// colour, and animates only while its window is shown.
TEST_F(AsyncStateWidgetTest, TheSpinnerRunsOnlyWhileVisible) {
    QWidget window;
    auto *loading = new LoadingWidget(&window);
    FadingCircleSpinner *spinner = loading->spinner();
    // The window is not shown yet, so the spinner stays still.
    EXPECT_FALSE(spinner->isAnimating());
    window.show();
    EXPECT_TRUE(spinner->isAnimating());
    EXPECT_EQ(spinner->size(), QSize(50, 50));
    EXPECT_EQ(spinner->cycleMs(), 1200);
    EXPECT_EQ(spinner->color(), AppTheme::primary());
    window.hide();
    EXPECT_FALSE(spinner->isAnimating());
}

} // namespace
