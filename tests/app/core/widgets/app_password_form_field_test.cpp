/*
 * Tests AppPasswordFormField. validate runs the caller's FieldValidator first and only then the
 * field's own required and six-character rules, so a caller message wins. The field's own messages
 * come from AppLocalizations in the loaded language. The eye toggle switches the line edit between
 * Password and Normal echo, swaps its icon path, keeps focus in the field and sits on the left in
 * right-to-left layout. It cross-fades by its own painting, timed by a FakeClock.
 */
#include <QGraphicsEffect>
#include <QLineEdit>

#include <memory>

#include "core/widgets/app_password_form_field.h"
#include "form_fields_test_support.h"
#include "state/clock.h"
#include "state/clock_animation_driver.h"

namespace {

using form_fields_test::FormFieldsTest;
using form_fields_test::showActive;

TEST_F(FormFieldsTest, PasswordRulesRunAfterTheCallersRule) {
    const FieldValidator acceptsAll = [](const QString &) { return std::nullopt; };
    const FieldValidator mustMatch = [](const QString &value) -> std::optional<QString> {
        if (value != QStringLiteral("abcdef")) return QStringLiteral("Passwords do not match");
        return std::nullopt;
    };
    struct Row {
        const char *name;
        FieldValidator validator;
        QString value;
        QString expected; // null: valid
    };
    // An accepting caller rule leaves the empty and length checks, which have different messages.
    // A caller message replaces both, even for empty input.
    const Row rows[] = {
        {"five characters the caller accepts", acceptsAll, "12345", "Password must be at least 6 characters long"},
        {"empty", acceptsAll, "", "Password is required"},
        {"no caller rule", {}, "", "Password is required"},
        {"six characters", acceptsAll, "123456", QString()},
        {"the caller's message wins over length", mustMatch, "123", "Passwords do not match"},
        {"the caller's message wins over empty", mustMatch, "", "Passwords do not match"},
        {"matching and long enough", mustMatch, "abcdef", QString()},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        AppPasswordFormField field(QStringLiteral("Password"), row.validator);
        field.setText(row.value);
        // validate() answers true exactly when errorText() is a null QString, which is why the
        // expected value is tested with isNull.
        EXPECT_EQ(field.validate(), row.expected.isNull());
        EXPECT_EQ(field.errorText(), row.expected);
    }
}

TEST_F(FormFieldsTest, PasswordMessagesFollowTheCurrentLanguage) {
    AppLocalizations::load(QStringLiteral("ar"));
    AppPasswordFormField field(QStringLiteral("Password"), {});
    field.setText(QStringLiteral("abc"));
    EXPECT_FALSE(field.validate());
    EXPECT_EQ(field.errorText(),
              AppLocalizations::of(QStringLiteral("ar")).inputValidatorsPasswordLengthErrorMessage());
    // The second check fails if the English message comes back instead of the Arabic one.
    EXPECT_NE(field.errorText(), QStringLiteral("Password must be at least 6 characters long"));
}

TEST_F(FormFieldsTest, EyeShowsAndHidesThePassword) {
    AppPasswordFormField field(QStringLiteral("Password"), {}, QStringLiteral("At least 6 characters"));
    showActive(field);
    field.setFocus();
    EXPECT_TRUE(field.obscured());
    EXPECT_EQ(field.lineEdit()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(field.eye()->iconPath(), QStringLiteral("assets/icons/invisible.svg"));
    // The clicks below need the suffix shown; focusing the field is what makes it appear.
    ASSERT_TRUE(field.suffixShown());

    QTest::mouseClick(field.eye(), Qt::LeftButton);
    EXPECT_FALSE(field.obscured());
    EXPECT_EQ(field.lineEdit()->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(field.eye()->iconPath(), QStringLiteral("assets/icons/visible.svg"));
    // A click on the eye leaves the focus in the field: typing goes on there.
    EXPECT_TRUE(field.lineEdit()->hasFocus());

    QTest::mouseClick(field.eye(), Qt::LeftButton);
    EXPECT_TRUE(field.obscured());
    EXPECT_EQ(field.eye()->iconPath(), QStringLiteral("assets/icons/invisible.svg"));
}

TEST_F(FormFieldsTest, EyeSitsOnTheLeftInArabic) {
    AppPasswordFormField field(QStringLiteral("كلمة المرور"), {});
    field.setLayoutDirection(Qt::RightToLeft);
    field.setText(QStringLiteral("x"));
    showActive(field);
    // In right-to-left layout the eye, at the trailing end, lies to the left of the editor.
    EXPECT_LT(field.eye()->geometry().center().x(), field.editor()->geometry().center().x());
    EXPECT_EQ(field.lineEdit()->layoutDirection(), Qt::RightToLeft);
}

// The eye cross-fades by painting both pictures itself: nothing under it has
// a graphics effect of its own, which a page's fade would nest.
TEST_F(FormFieldsTest, TheEyeCrossFadesWithoutAGraphicsEffect) {
    auto clock = std::make_shared<state::FakeClock>();
    // The driver ties animations to the fake clock, so advance moves the fade forward without any
    // real waiting.
    const state::ClockAnimationDriver animations(clock);
    AppPasswordFormField field(QStringLiteral("Password"), {});
    field.setText(QStringLiteral("secret1"));
    showActive(field);
    PasswordVisibilityToggle *eye = field.eye();
    EXPECT_TRUE(field.findChildren<QGraphicsEffect *>().isEmpty());
    const QImage hidden = eye->grab().toImage();

    QTest::mouseClick(eye, Qt::LeftButton);
    // Animations started by the click are handed to the driver so that the clock advances below
    // drive them.
    state::ClockAnimationDriver::takeInStartedAnimations();
    clock->advance(std::chrono::milliseconds(150));
    // The fade is near half at 150 ms and exactly complete by 350 ms in all.
    EXPECT_NEAR(eye->shownProgress(), 0.5, 0.1);
    const QImage halfway = eye->grab().toImage();
    clock->advance(std::chrono::milliseconds(200));
    EXPECT_DOUBLE_EQ(eye->shownProgress(), 1.0);
    const QImage shown = eye->grab().toImage();

    // Three different grabs show that the halfway frame is a blend and not either picture alone.
    EXPECT_NE(hidden, shown);
    EXPECT_NE(halfway, hidden);
    EXPECT_NE(halfway, shown);
    EXPECT_TRUE(field.findChildren<QGraphicsEffect *>().isEmpty());
}

} // namespace
