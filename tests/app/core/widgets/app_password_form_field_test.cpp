#include <QLineEdit>

#include "core/widgets/app_password_form_field.h"
#include "form_fields_test_support.h"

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
    EXPECT_NE(field.errorText(), QStringLiteral("Password must be at least 6 characters long"));
}

TEST_F(FormFieldsTest, EyeShowsAndHidesThePassword) {
    AppPasswordFormField field(QStringLiteral("Password"), {}, QStringLiteral("At least 6 characters"));
    showActive(field);
    field.setFocus();
    EXPECT_TRUE(field.obscured());
    EXPECT_EQ(field.lineEdit()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(field.eye()->iconPath(), QStringLiteral("assets/icons/invisible.svg"));
    ASSERT_TRUE(field.suffixShown());

    QTest::mouseClick(field.eye(), Qt::LeftButton);
    EXPECT_FALSE(field.obscured());
    EXPECT_EQ(field.lineEdit()->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(field.eye()->iconPath(), QStringLiteral("assets/icons/visible.svg"));
    // The eye is a mouse control: typing goes on in the field.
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
    EXPECT_LT(field.eye()->geometry().center().x(), field.editor()->geometry().center().x());
    EXPECT_EQ(field.lineEdit()->layoutDirection(), Qt::RightToLeft);
}

} // namespace
