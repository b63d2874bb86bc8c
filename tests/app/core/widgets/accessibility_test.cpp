// What assistive technology reads of the app's own widgets: buttons made of
// labels, icon buttons named by their tooltips in the widget's language,
// toggles with their state, alerts, and rows that are buttons.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "core/components/favorite_button_component.h"
#include "core/widgets/accessibility.h"
#include "core/widgets/app_rating_bar.h"
#include "core/widgets/snack_bar_content.h"
#include "core/widgets/strip_arrow_button.h"
#include "core/widgets/tap_area.h"
#include "generated/l10n/app_localizations.h"
#include "support/widgets_test_support.h"

namespace {

QString spokenNameOf(QWidget *widget) {
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

QAccessible::Role spokenRoleOf(QWidget *widget) {
    return QAccessible::queryAccessibleInterface(widget)->role();
}

class AccessibilityTest : public WidgetsTest {
protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        AppLocalizations::load(QStringLiteral("en"));
    }
};

// A card: title, instructor and price, read as one button.
TEST_F(AccessibilityTest, ARowOfLabelsIsOneButtonNamedByThem) {
    QWidget page;
    int taps = 0;
    auto *card = new TapArea([&taps] { ++taps; }, &page);
    auto *column = new QVBoxLayout(card);
    column->addWidget(new QLabel(QStringLiteral("Calculus I")));
    column->addWidget(new QLabel(QStringLiteral("Dr. Mona Adel")));
    column->addWidget(new QLabel(QStringLiteral("EGP 300")));
    page.resize(300, 200);
    card->resize(300, 120);
    page.show();
    EXPECT_EQ(spokenRoleOf(card), QAccessible::Button);
    EXPECT_EQ(spokenNameOf(card), "Calculus I, Dr. Mona Adel, EGP 300");
    // The focus comes by Tab only.
    EXPECT_EQ(card->focusPolicy(), Qt::TabFocus);

    // A click, Space, Enter, a held Enter and the press action each tap once.
    QTest::mouseClick(card, Qt::LeftButton);
    card->setFocus(Qt::TabFocusReason);
    QTest::keyClick(card, Qt::Key_Space);
    QTest::keyClick(card, Qt::Key_Return);
    for (int i = 0; i < 4; ++i) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier, QStringLiteral("\r"), i > 0);
        QApplication::sendEvent(card, &press);
    }
    QAccessibleActionInterface *actions = QAccessible::queryAccessibleInterface(card)->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(taps, 5);
}

TEST_F(AccessibilityTest, AnAreaWithoutAnActionIsInertAndNoButton) {
    struct Below : QWidget {
        int presses = 0;
        void mousePressEvent(QMouseEvent *) override { ++presses; }
    } below;
    auto *area = new TapArea({}, &below);
    area->setGeometry(0, 0, 100, 40);
    below.resize(200, 100);
    below.show();
    QTest::mouseClick(area, Qt::LeftButton);
    EXPECT_EQ(below.presses, 1);
    EXPECT_EQ(area->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(spokenRoleOf(area), QAccessible::Grouping);
}

// Icon buttons: named by what they do, in the widget's language, and again
// when it changes; the heart says what a press will do and is checked while
// the course is a favourite.
TEST_F(AccessibilityTest, IconButtonsAreNamedByTheirTooltipInTheirLanguage) {
    AppLocalizations::load(QStringLiteral("ar"));
    AppLocalizations::load(QStringLiteral("en"));
    QWidget page;
    page.setLocale(QLocale(QStringLiteral("en")));
    auto *heart = new FavoriteButtonComponent(false, {}, &page);
    auto *arrow = new StripArrowButton(StripArrowButton::Towards::end, &page);
    page.show();
    EXPECT_EQ(spokenNameOf(heart), "Add to wishlist");
    EXPECT_EQ(heart->toolTip(), "Add to wishlist");
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(heart)->state().checked);
    EXPECT_EQ(spokenNameOf(arrow), "Scroll right");
    QTest::mouseClick(heart, Qt::LeftButton);
    EXPECT_EQ(spokenNameOf(heart), "Remove from wishlist");
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(heart)->state().checked);
    EXPECT_EQ(spokenRoleOf(heart), QAccessible::Button);

    page.setLocale(QLocale(QStringLiteral("ar")));
    page.setLayoutDirection(Qt::RightToLeft);
    EXPECT_EQ(spokenNameOf(heart), AppLocalizations::of(QStringLiteral("ar")).a11yRemoveFromWishlistLabel());
    // The end of an Arabic row lies to the left.
    EXPECT_EQ(spokenNameOf(arrow), AppLocalizations::of(QStringLiteral("ar")).a11yScrollLeftLabel());
}

TEST_F(AccessibilityTest, TheRatingIsReadAsANumberOutOfFive) {
    QWidget page;
    page.setLocale(QLocale(QStringLiteral("en")));
    auto *rating = new AppRatingBar(4.5, true, 16, {}, {}, 1, true, 5, &page);
    EXPECT_EQ(spokenNameOf(rating), "4.5 out of 5");
    EXPECT_NE(spokenRoleOf(rating), QAccessible::Client);
}

std::vector<QAccessible::Event> alertsSeen;
void recordAlertEvent(QAccessibleEvent *event) {
    alertsSeen.push_back(event->type());
}

TEST_F(AccessibilityTest, ASnackBarIsAnAlertAnnouncedWhenItShows) {
    alertsSeen.clear();
    const bool wasActive = QAccessible::isActive();
    QAccessible::setActive(true);
    const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(recordAlertEvent);
    {
        SnackBarContent bar(QStringLiteral("Payment failed"), Qt::red, AppTextStyle::workSans14pxRegular());
        EXPECT_EQ(std::count(alertsSeen.begin(), alertsSeen.end(), QAccessible::Alert), 0);
        bar.show();
        // Qt sends events only where the platform has a bridge (not offscreen).
        if (QAccessible::isActive()) {
            EXPECT_EQ(std::count(alertsSeen.begin(), alertsSeen.end(), QAccessible::Alert), 1);
        }
        EXPECT_EQ(spokenRoleOf(&bar), QAccessible::AlertMessage);
        EXPECT_EQ(spokenNameOf(&bar), "Payment failed");
    }
    QAccessible::installUpdateHandler(previous);
    QAccessible::setActive(wasActive);
}

} // namespace
