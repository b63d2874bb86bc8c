/*
 * Tests AppTextFormField, built from an options struct with designated initialisers. Errors appear
 * only when validate() runs and clear only on a later validate that passes. The outline colour and
 * width follow focus, error and enabled state, checked both through borderColor and a painted
 * pixel. The label floats and the suffix shows once the field is focused or filled, and maxLines
 * selects a growing multi-line editor. Enter either moves to the next field or emits submitted,
 * and layout direction places the suffix and text alignment at the trailing end.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QVBoxLayout>

#include "core/widgets/app_text_form_field.h"
#include "form_fields_test_support.h"

namespace {

using form_fields_test::FormFieldsTest;
using form_fields_test::pixelAt;
using form_fields_test::requiredRule;
using form_fields_test::showActive;

// A left-border pixel half-way down the outline.
QRgb borderPixel(AppTextFormField &field) {
    // The editor's parent is taken as the outlined box. The sample lies on its left edge, 4 pixels
    // below half its height, in the field's coordinates.
    QWidget *box = field.editor()->parentWidget();
    return pixelAt(field, box->geometry().topLeft() + QPoint(0, box->height() / 2 + 4));
}

TEST_F(FormFieldsTest, ErrorShowsOnlyWhenValidatedAndClearsWhenValid) {
    AppTextFormField field({.labelText = QStringLiteral("Name"), .validator = requiredRule()});
    showActive(field);
    field.lineEdit()->setFocus();
    QTest::keyClicks(field.lineEdit(), "ab");
    for (int i = 0; i < 2; ++i)
        QTest::keyClick(field.lineEdit(), Qt::Key_Backspace);
    // Emptied by typing, yet no error until the form asks.
    EXPECT_TRUE(field.errorText().isNull());
    EXPECT_FALSE(field.errorLabel()->isVisible());

    EXPECT_FALSE(field.validate());
    EXPECT_EQ(field.errorText(), QStringLiteral("Name is required"));
    EXPECT_TRUE(field.errorLabel()->isVisible());
    EXPECT_EQ(field.errorLabel()->text(), QStringLiteral("Name is required"));
    EXPECT_EQ(field.borderColor().rgba(), 0xFFFF0000u);

    // Typing leaves the error as it was; the next validation clears it.
    QTest::keyClicks(field.lineEdit(), "Sara");
    EXPECT_FALSE(field.errorText().isNull());
    EXPECT_TRUE(field.validate());
    EXPECT_TRUE(field.errorText().isNull());
    EXPECT_FALSE(field.errorLabel()->isVisible());
}

TEST_F(FormFieldsTest, OutlineFollowsFocusErrorAndEnabledState) {
    struct Row {
        const char *name;
        bool focused;
        bool error;
        bool enabled;
        QRgb colour;
        qreal width;
    };
    // Focus widens the outline to 2 and colours it primary unless an error overrides the colour,
    // and the error row keeps width 1 without focus. A disabled field uses the idle colour.
    const Row rows[] = {
        {"idle", false, false, true, 0xFFDCD9D9, 1},      {"focused", true, false, true, 0xFF754FFE, 2},
        {"error", false, true, true, 0xFFFF0000, 1},      {"focused error", true, true, true, 0xFFFF0000, 2},
        {"disabled", false, false, false, 0xFFDCD9D9, 1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *field = new AppTextFormField(
            {.labelText = QStringLiteral("Name"), .validator = requiredRule(), .enabled = row.enabled});
        auto *other = new QLineEdit;
        layout->addWidget(field);
        layout->addWidget(other);
        showActive(window);
        // validate() on the still empty field sets the required error before focus moves.
        if (row.error) field->validate();
        if (row.focused)
            field->setFocus();
        else
            other->setFocus();
        EXPECT_EQ(field->editor()->hasFocus(), row.focused);
        EXPECT_EQ(field->borderColor().rgba(), row.colour);
        EXPECT_EQ(field->borderWidth(), row.width);
        // The painted pixel must equal borderColor, so the reported state and the drawing agree.
        EXPECT_EQ(borderPixel(*field), row.colour);
        EXPECT_EQ(field->editor()->isEnabled(), row.enabled);
    }
}

TEST_F(FormFieldsTest, LabelFloatsAndSuffixShowsOnceFocusedOrFilled) {
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *suffix = new QLabel(QStringLiteral("kg"));
    auto *field = new AppTextFormField({.labelText = QStringLiteral("Weight"), .suffix = suffix});
    auto *other = new QLineEdit;
    layout->addWidget(field);
    layout->addWidget(other);
    showActive(window);
    other->setFocus();
    EXPECT_FALSE(field->labelFloating());
    EXPECT_FALSE(field->suffixShown());
    // The height is read before focusing, so the check at the end shows that the suffix appears
    // without resizing the field.
    const int heightBefore = field->height();

    field->setFocus();
    EXPECT_TRUE(field->labelFloating());
    EXPECT_TRUE(field->suffixShown());

    field->setText(QStringLiteral("70"));
    // With text in it, the field keeps the floating label and the suffix after focus leaves.
    other->setFocus();
    EXPECT_TRUE(field->labelFloating());
    EXPECT_TRUE(field->suffixShown());
    // Showing the suffix does not move the field's layout.
    EXPECT_EQ(field->height(), heightBefore);
}

TEST_F(FormFieldsTest, SingleLineByDefaultMultiLineOnRequest) {
    AppTextFormField plain({.initialValue = QStringLiteral("secret")});
    ASSERT_NE(plain.lineEdit(), nullptr);
    EXPECT_FALSE(plain.isMultiline());
    EXPECT_EQ(plain.lineEdit()->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(plain.text(), QStringLiteral("secret"));

    AppTextFormField hidden({.obscureText = true});
    EXPECT_EQ(hidden.lineEdit()->echoMode(), QLineEdit::Password);
    // Obscured text also marks the input as sensitive data for input methods.
    EXPECT_TRUE(hidden.lineEdit()->inputMethodHints() & Qt::ImhSensitiveData);

    AppTextFormField several({.maxLines = 4, .minLines = 2});
    ASSERT_NE(several.textEdit(), nullptr);
    EXPECT_TRUE(several.isMultiline());
    // Two lines is the start height from minLines. Six lines grow it, and eight lines stay at the
    // height reached because four lines is the limit and both counts exceed it.
    const int twoLines = several.textEdit()->height();
    several.setText(QStringLiteral("1\n2\n3\n4\n5\n6"));
    const int grown = several.textEdit()->height();
    EXPECT_GT(grown, twoLines);
    several.setText(QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8"));
    EXPECT_EQ(several.textEdit()->height(), grown); // stops at maxLines, then scrolls
}

TEST_F(FormFieldsTest, EnterSubmitsOrMovesOnAndTabFollowsTheForm) {
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    QStringList changes;
    auto *email = new AppTextFormField({.onChanged = [&](const QString &text) { changes << text; },
                                        .textInputAction = TextInputAction::next,
                                        .keyboardType = KeyboardType::emailAddress});
    auto *password = new AppTextFormField({.obscureText = true});
    auto *note = new AppTextFormField({.maxLines = 3});
    layout->addWidget(email);
    layout->addWidget(password);
    layout->addWidget(note);
    showActive(window, QSize(360, 400));
    QSignalSpy emailSubmits(email, &AppTextFormField::submitted);
    QSignalSpy passwordSubmits(password, &AppTextFormField::submitted);
    QSignalSpy noteSubmits(note, &AppTextFormField::submitted);

    email->setFocus();
    QTest::keyClicks(email->editor(), "a@b");
    // onChanged fires once per typed character, each time with the whole text so far.
    EXPECT_EQ(changes, (QStringList{"a", "a@", "a@b"}));
    email->setText(QStringLiteral("set@by.code"));
    EXPECT_EQ(changes.size(), 3); // a text set by the screen is not an edit
    // With TextInputAction::next, Return moves focus to the next field and does not emit
    // submitted.
    QTest::keyClick(email->editor(), Qt::Key_Return);
    EXPECT_EQ(emailSubmits.count(), 0);
    EXPECT_TRUE(password->editor()->hasFocus());

    // The password field sets no input action, and Return submits it.
    QTest::keyClick(password->editor(), Qt::Key_Return);
    EXPECT_EQ(passwordSubmits.count(), 1);

    QTest::keyClick(password->editor(), Qt::Key_Tab);
    EXPECT_TRUE(note->editor()->hasFocus());
    QTest::keyClicks(note->editor(), "x");
    // In a multi-line field Return inserts a newline instead of submitting.
    QTest::keyClick(note->editor(), Qt::Key_Return);
    EXPECT_EQ(noteSubmits.count(), 0);
    EXPECT_EQ(note->text(), QStringLiteral("x\n"));
    // Tab leaves a multi-line field rather than typing a tab.
    QTest::keyClick(note->editor(), Qt::Key_Tab);
    EXPECT_FALSE(note->editor()->hasFocus());
    EXPECT_EQ(note->text(), QStringLiteral("x\n"));
}

TEST_F(FormFieldsTest, SuffixSitsAtTheTrailingEndInBothDirections) {
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::LeftToRight ? "ltr" : "rtl");
        auto *suffix = new QLabel(QStringLiteral("@"));
        AppTextFormField field({.suffix = suffix, .initialValue = QStringLiteral("x")});
        field.setLayoutDirection(direction);
        showActive(field);
        const int suffixX = suffix->geometry().center().x();
        const int editorX = field.editor()->geometry().center().x();
        if (direction == Qt::LeftToRight)
            EXPECT_GT(suffixX, editorX);
        else
            EXPECT_LT(suffixX, editorX);
        // Latin text in an Arabic form still starts on the right, with the label.
        const Qt::Alignment side = direction == Qt::LeftToRight ? Qt::AlignLeft : Qt::AlignRight;
        EXPECT_TRUE(field.lineEdit()->alignment() & side);
        // The error follows the reading direction of the form.
        EXPECT_EQ(field.errorLabel()->layoutDirection(), direction);
    }
}

TEST_F(FormFieldsTest, ValidatorMayAnswerWithAPlainText) {
    AppTextFormField field({.validator = [](const QString &value) {
        // This validator returns a plain QString, with a null QString meaning valid, rather than
        // an optional.
        return value == QStringLiteral("bad") ? QStringLiteral("No") : QString();
    }});
    EXPECT_TRUE(field.validate());
    field.setText(QStringLiteral("bad"));
    EXPECT_FALSE(field.validate());
    EXPECT_EQ(field.errorText(), QStringLiteral("No"));
}

} // namespace
