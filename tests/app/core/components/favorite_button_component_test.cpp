/*
 * Checks that the favourite button starts outlined in black and turns filled in the primary colour
 * once tapped. It also checks that the button flips its state before calling onTap.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "core/components/favorite_button_component.h"
#include "core/widgets/app_icon.h"
#include "support/widgets_test_support.h"

namespace {

TEST_F(WidgetsTest, FavouriteFlipsBeforeOnTapOnEveryTap) {
    std::vector<bool> seen;
    FavoriteButtonComponent *heart = nullptr;
    // The callback reads the state through heart, which is set just after construction, so it
    // records the value as it stands during each tap.
    FavoriteButtonComponent button(false, [&] { seen.push_back(heart->isFavorite()); });
    heart = &button;
    button.resize(24, 24);
    EXPECT_EQ(button.icon()->path(), "assets/icons/favourite_outlined.svg");
    EXPECT_EQ(button.icon()->color()->rgba(), 0xFF000000u);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(button.icon()->path(), "assets/icons/favourite_filled.svg");
    EXPECT_EQ(button.icon()->color()->rgba(), 0xFF754FFEu);
    QTest::mouseClick(&button, Qt::LeftButton);
    // Trace: the first tap flips false to true, the second flips it back to false, so onTap saw
    // {true, false}.
    EXPECT_EQ(seen, std::vector<bool>({true, false}));
}

} // namespace
