// What assistive technology reads of the app's own widgets: buttons made of
// labels, icon buttons named by their tooltips in the widget's language,
// toggles with their state, alerts, and rows that are buttons.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QKeyEvent>
#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QTest>
#include <QVBoxLayout>

#include "core/api/pagination/widgets/lazy_item_view.h"
#include "core/api/widgets/app_error_widget.h"
#include "core/player/video_error_view.h"
#include "core/components/favorite_button_component.h"
#include "core/widgets/accessibility.h"
#include "core/widgets/app_checkbox_button.h"
#include "core/widgets/app_rating_bar.h"
#include "core/widgets/elided_text.h"
#include "core/widgets/snack_bar_content.h"
#include "core/widgets/strip_arrow_button.h"
#include "core/widgets/tap_area.h"
#include "generated/l10n/app_localizations.h"
#include "support/wait_until.h"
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

// In Arabic the labels are joined with the Arabic comma.
TEST_F(AccessibilityTest, AnArabicRowOfLabelsIsJoinedWithTheArabicComma) {
    QWidget page;
    page.setLocale(QLocale(QLocale::Arabic, QLocale::Egypt));
    auto *card = new TapArea([] {}, &page);
    auto *column = new QVBoxLayout(card);
    column->addWidget(new QLabel(QStringLiteral("التفاضل")));
    column->addWidget(new QLabel(QStringLiteral("د. منى عادل")));
    page.resize(300, 200);
    card->resize(300, 120);
    page.show();
    EXPECT_EQ(spokenNameOf(card), QStringLiteral("التفاضل\u060C د. منى عادل"));
}

// A card: title, instructor and price, read as one button.
TEST_F(AccessibilityTest, ARowOfLabelsIsOneButtonNamedByThem) {
    QWidget page;
    int taps = 0;
    auto *card = new TapArea([&taps] { ++taps; }, &page);
    auto *column = new QVBoxLayout(card);
    column->addWidget(new QLabel(QStringLiteral("Calculus I")));
    column->addWidget(new QLabel(QStringLiteral("Dr. Mona Adel")));
    column->addWidget(new QLabel(QStringLiteral("EGP 300")));
    // A badge the card does not show is not read either.
    auto *badge = new QLabel(QStringLiteral("Best seller"));
    column->addWidget(badge);
    badge->hide();
    page.resize(300, 200);
    card->resize(300, 120);
    page.show();
    EXPECT_EQ(spokenRoleOf(card), QAccessible::Button);
    EXPECT_EQ(spokenNameOf(card), "Calculus I, Dr. Mona Adel, EGP 300");
    badge->show();
    EXPECT_EQ(spokenNameOf(card), "Calculus I, Dr. Mona Adel, EGP 300, Best seller");
    badge->hide();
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

// A list is named by the screen it shows (the pane's first line), read when
// asked, so it follows the title's language; a name of its own wins.
TEST_F(AccessibilityTest, AListIsNamedByItsScreenUnlessNamedItself) {
    QWidget screen;
    Accessibility::setRole(&screen, QAccessible::Pane);
    auto *column = new QVBoxLayout(&screen);
    auto *title = new QLabel(QStringLiteral("Colleges"));
    column->addWidget(title);
    auto *body = new QWidget;
    column->addWidget(body);
    auto *list = new LazyItemView(body);
    screen.resize(300, 400);
    screen.show();
    EXPECT_EQ(spokenRoleOf(list), QAccessible::List);
    EXPECT_EQ(spokenNameOf(list), "Colleges");
    title->setText(QStringLiteral("الكليات"));
    EXPECT_EQ(spokenNameOf(list), "الكليات");
    list->setAccessibleName(QStringLiteral("Top courses"));
    EXPECT_EQ(spokenNameOf(list), "Top courses");
}

// A tile that is a radio button with its indicator inside: one radio button
// named by its text, checked with the indicator, pressed by its action, the
// indicator not read apart.
TEST_F(AccessibilityTest, ATileWithItsIndicatorIsReadAsOneRadioButton) {
    QWidget page;
    auto *tile = new QWidget(&page);
    auto *row = new QHBoxLayout(tile);
    auto *indicator = new QRadioButton(tile);
    indicator->setFocusPolicy(Qt::NoFocus);
    row->addWidget(indicator);
    auto *label = new QLabel(QStringLiteral("Online payment"), tile);
    row->addWidget(label);
    int presses = 0;
    Accessibility::readAsOneControl(tile, QAccessible::RadioButton, [&presses, indicator] {
        ++presses;
        indicator->setChecked(true);
    });
    page.show();
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(tile);
    EXPECT_EQ(iface->role(), QAccessible::RadioButton);
    EXPECT_EQ(iface->text(QAccessible::Name), "Online payment");
    EXPECT_EQ(iface->childCount(), 0);
    EXPECT_TRUE(Accessibility::insideOneControl(indicator));
    EXPECT_FALSE(Accessibility::insideOneControl(tile));
    EXPECT_TRUE(iface->state().checkable);
    EXPECT_FALSE(iface->state().checked);
    ASSERT_NE(iface->actionInterface(), nullptr);
    ASSERT_TRUE(iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(iface->state().checked);
    // A tile that draws its choice without a button says so itself.
    Accessibility::setChecked(tile, false);
    EXPECT_FALSE(iface->state().checked);
}

// Controls named by the texts beside or inside them: a check box by the
// label whose buddy it is, a button by an elided title it shows, a field by
// its hint, the clear button Qt adds to a field by what it does.
TEST_F(AccessibilityTest, ControlsAreNamedByTheTextsTheyShowOrStandBeside) {
    AppLocalizations::load(QStringLiteral("ar"));
    QWidget page;
    page.setLocale(QLocale(QStringLiteral("en")));
    auto *column = new QVBoxLayout(&page);
    auto *box = new AppCheckboxButton(false, {}, &page);
    auto *text = new QLabel(QStringLiteral("Login with external platform"), &page);
    text->setBuddy(box);
    column->addWidget(box);
    column->addWidget(text);
    auto *card = new TapArea([] {}, &page);
    auto *cardColumn = new QVBoxLayout(card);
    auto *title = new ElidedText(AppTextStyle::workSans14pxBold(), 2, card);
    title->setText(QStringLiteral("Data Structures"));
    cardColumn->addWidget(title);
    cardColumn->addWidget(new QLabel(QStringLiteral("3 lessons"), card));
    column->addWidget(card);
    auto *field = new QLineEdit(&page);
    Accessibility::enableClearButton(field);
    field->setText(QStringLiteral("Egy"));
    Accessibility::setHint(field, QStringLiteral("Search country or code"));
    column->addWidget(field);
    page.show();

    EXPECT_EQ(spokenNameOf(box), "Login with external platform");
    text->setText(QStringLiteral("الدخول بمنصة خارجية"));
    EXPECT_EQ(spokenNameOf(box), "الدخول بمنصة خارجية");
    EXPECT_EQ(spokenNameOf(card), "Data Structures, 3 lessons");
    EXPECT_EQ(field->placeholderText(), "Search country or code");
    EXPECT_EQ(spokenNameOf(field), "Search country or code");
    const QList<QToolButton *> clears = field->findChildren<QToolButton *>();
    ASSERT_EQ(clears.size(), 1);
    QToolButton *clear = clears.front();
    EXPECT_EQ(spokenNameOf(clear), "Clear");
    page.setLocale(QLocale(QStringLiteral("ar")));
    EXPECT_EQ(spokenNameOf(clear), AppLocalizations::of(QStringLiteral("ar")).a11yClearLabel());
}

// Qt's own buttons keep Qt's reading (a tooltip alone names none of them),
// unless the app names one: an icon button by its catalogue tooltip.
TEST_F(AccessibilityTest, QtsOwnButtonsKeepQtsReadingUnlessTheAppNamesThem) {
    QWidget page;
    page.setLocale(QLocale(QStringLiteral("en")));
    auto *plain = new QPushButton(&page);
    plain->setToolTip(QStringLiteral("Not a name"));
    auto *check = new QCheckBox(&page);
    check->setToolTip(QStringLiteral("Not a name either"));
    auto *copy = new QToolButton(&page);
    Accessibility::setToolTip(copy, [](const AppLocalizations &texts) { return texts.a11yCopyLabel(); });
    auto *own = new TapArea([] {}, &page);
    own->setToolTip(QStringLiteral("Read"));
    page.show();
    EXPECT_EQ(spokenNameOf(plain), QString());
    EXPECT_EQ(spokenNameOf(check), QString());
    EXPECT_EQ(spokenRoleOf(check), QAccessible::CheckBox);
    EXPECT_EQ(spokenNameOf(copy), "Copy");
    EXPECT_EQ(copy->toolTip(), "Copy");
    EXPECT_EQ(spokenNameOf(own), "Read");
}

// A name from the catalogue follows the widget's language.
TEST_F(AccessibilityTest, ANameFromTheCatalogueFollowsTheLanguage) {
    AppLocalizations::load(QStringLiteral("ar"));
    QWidget page;
    page.setLocale(QLocale(QStringLiteral("en")));
    auto *box = new AppCheckboxButton(false, {}, &page);
    Accessibility::setName(box, [](const AppLocalizations &texts) {
        return texts.a11yLessonCompletedCheckbox(QStringLiteral("1. Arrays"));
    });
    page.show();
    EXPECT_EQ(spokenNameOf(box), "1. Arrays: completed");
    EXPECT_EQ(spokenRoleOf(box), QAccessible::CheckBox);
    page.setLocale(QLocale(QStringLiteral("ar")));
    EXPECT_EQ(spokenNameOf(box),
              AppLocalizations::of(QStringLiteral("ar")).a11yLessonCompletedCheckbox(QStringLiteral("1. Arrays")));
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

long alertsRecorded() {
    return long(std::count(alertsSeen.begin(), alertsSeen.end(), QAccessible::Alert));
}

// The widgets a screen reader must announce when they show: a snack bar,
// the error view of a list or a page, the video's error view.
struct AlertKind {
    const char *name;
    std::function<QWidget *()> make;
    QString spoken;
};
std::vector<AlertKind> alertKinds() {
    return {
        {"snack bar",
         [] { return new SnackBarContent(QStringLiteral("Payment failed"), Qt::red, AppTextStyle::workSans14pxRegular()); },
         QStringLiteral("Payment failed")},
        {"error view", [] { return new AppErrorWidget(std::make_exception_ptr(std::runtime_error("offline"))); }, {}},
        {"video error view",
         [] {
             auto *view = new VideoErrorView;
             view->showFailure(LessonSourceOutcome::failed, [] {});
             return view;
         },
         {}},
    };
}

TEST_F(AccessibilityTest, SnackBarsAndErrorViewsAreAlertsNamedByTheirText) {
    for (const AlertKind &kind : alertKinds()) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<QWidget> widget(kind.make());
        widget->show();
        EXPECT_EQ(spokenRoleOf(widget.get()), QAccessible::AlertMessage);
        if (!kind.spoken.isEmpty()) {
            EXPECT_EQ(spokenNameOf(widget.get()), kind.spoken);
        } else {
            EXPECT_FALSE(spokenNameOf(widget.get()).trimmed().isEmpty());
        }
    }
}

// Each is announced as an alert every time it shows. Qt sends accessibility
// events only through a platform's bridge to a screen reader, which the
// offscreen platform has not: this runs again on the display with the
// accessibility bus up (AccessibilityAlertsOverAtSpi), where it must see
// them.
TEST_F(AccessibilityTest, SnackBarsAndErrorViewsAreAnnouncedEachTimeTheyShow) {
    if (qEnvironmentVariableIsSet("NORVELANTA_ACCESSIBILITY_BRIDGE")) {
        ASSERT_TRUE(norvelanta::test::waitUntil([] { return QAccessible::isActive(); }, std::chrono::seconds(20)))
            << "the accessibility bridge did not come up";
    } else if (!QAccessible::isActive()) {
        GTEST_SKIP() << "no accessibility bridge on this platform";
    }
    const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(recordAlertEvent);
    for (const AlertKind &kind : alertKinds()) {
        SCOPED_TRACE(kind.name);
        alertsSeen.clear();
        std::unique_ptr<QWidget> widget(kind.make());
        EXPECT_EQ(alertsRecorded(), 0);
        widget->show();
        EXPECT_EQ(alertsRecorded(), 1);
        widget->hide();
        widget->show();
        EXPECT_EQ(alertsRecorded(), 2);
    }
    QAccessible::installUpdateHandler(previous);
}

} // namespace
