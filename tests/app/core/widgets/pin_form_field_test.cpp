/*
 * Tests PinFormField as a four-box code entry, using the shared FormFieldsTest fixture. Typed keys
 * keep only digits and move the selected box. Pasted text is cleaned and either taken or refused
 * as a whole. Ctrl+V reads the clipboard and gives one change. Errors appear only through
 * validate() and turn borders red. Boxes stay in left-to-right order under a right-to-left layout.
 * Enter emits submitted, and a disabled field ignores typing. Border checks compare raw ARGB
 * values against both rendered pixels and cellBorderColor().
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>

#include "core/utils/form_validator.h"
#include "core/widgets/pin_form_field.h"
#include "form_fields_test_support.h"

namespace {

using form_fields_test::FormFieldsTest;
using form_fields_test::pixelAt;
using form_fields_test::showActive;

constexpr QRgb kPrimaryRgb = 0xFF754FFE;
constexpr QRgb gray200 = 0xFFEDEBEB;
constexpr QRgb redA200 = 0xFFFF5252;

// With "12" typed, FormValidator::otp returns the second message, which the validation test
// expects.
FieldValidator otpRule() {
    return [](const QString &value) {
        return FormValidator::otp(value, QStringLiteral("OTP is required"), QStringLiteral("Enter a valid OTP"));
    };
}

// A border pixel half-way down the left side of a box.
QRgb cellBorderPixel(PinFormField &pin, int index) {
    // The left edge at mid-height lands on the box's border rather than on its digit, so the
    // colour read is the border colour.
    const QRect cell = pin.cellRect(index);
    return pixelAt(pin, QPoint(cell.left(), cell.center().y()));
}

TEST_F(FormFieldsTest, TypingFillsTheBoxesInTurnAndBackspaceEmptiesThem) {
    QStringList changes;
    PinFormField pin({.onChanged = [&](const QString &text) { changes << text; }});
    showActive(pin);
    pin.setFocus();
    EXPECT_EQ(pin.selectedCell(), 0);

    // The letter and the dash are dropped without a change, so changes records one entry for each
    // digit taken.
    QTest::keyClicks(&pin, "1a2-");
    EXPECT_EQ(pin.text(), QStringLiteral("12"));
    EXPECT_EQ(changes, (QStringList{"1", "12"}));
    EXPECT_EQ(pin.selectedCell(), 2);

    // Only 3 and 4 fit after "12", so 5 and 6 are dropped and the text stops at four digits.
    QTest::keyClicks(&pin, "3456");
    EXPECT_EQ(pin.text(), QStringLiteral("1234"));
    EXPECT_EQ(pin.selectedCell(), 3); // the last box once all are full

    // Two backspaces on a full field remove 4 and then 3, leaving the selection on the first empty
    // box.
    QTest::keyClick(&pin, Qt::Key_Backspace);
    QTest::keyClick(&pin, Qt::Key_Backspace);
    EXPECT_EQ(pin.text(), QStringLiteral("12"));
    EXPECT_EQ(pin.selectedCell(), 2);
    QTest::keyClicks(&pin, "9");
    EXPECT_EQ(pin.text(), QStringLiteral("129"));
    // Five presses on three digits: the last two find the field already empty and change nothing,
    // and the final recorded change is the empty string.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(&pin, Qt::Key_Backspace);
    EXPECT_EQ(pin.text(), QString());
    EXPECT_EQ(changes.last(), QString());
}

TEST_F(FormFieldsTest, PasteTakesAWholeCodeAndRefusesOtherText) {
    struct Row {
        const char *name;
        QString typed;
        QString pasted;
        QString expected;
        bool accepted;
    };
    // A full-length paste replaces what was typed, and a shorter one is appended until the boxes
    // are full. Spaces and line breaks are stripped, extra digits are cut, and Arabic-Indic digits
    // map to 0-9. Any other character, or an empty paste, returns false and leaves the text as it
    // was.
    const Row rows[] = {
        {"whole code", "", "4821", "4821", true},
        {"with spaces and a line break", "", " 48 21\n", "4821", true},
        {"too long keeps the first four", "", "482193", "4821", true},
        {"a whole code replaces what was typed", "12", "4821", "4821", true},
        {"a part is added after the typed digits", "12", "34", "1234", true},
        {"a part stops at the last box", "123", "45", "1234", true},
        {"Arabic-Indic digits become 0-9", "", QString::fromUtf8("٤٨٢١"), "4821", true},
        {"a letter refuses the whole paste", "1", "48a1", "1", false},
        {"a dash refuses the whole paste", "", "48-21", "", false},
        {"nothing to paste", "7", "", "7", false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // A new field for each row, never shown, so paste() is tested without focus or rendering.
        PinFormField pin;
        pin.setText(row.typed);
        EXPECT_EQ(pin.paste(row.pasted), row.accepted);
        EXPECT_EQ(pin.text(), row.expected);
    }
}

TEST_F(FormFieldsTest, CtrlVPastesFromTheClipboard) {
    PinFormField pin;
    showActive(pin);
    pin.setFocus();
    QSignalSpy changes(&pin, &PinFormField::textChanged);
    QGuiApplication::clipboard()->setText(QStringLiteral("9073"));
    QTest::keySequence(&pin, QKeySequence::Paste);
    EXPECT_EQ(pin.text(), QStringLiteral("9073"));
    // The whole code arrives as a single textChanged, not one per digit.
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).toString(), QStringLiteral("9073"));
}

TEST_F(FormFieldsTest, PinErrorShowsOnlyWhenValidated) {
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *pin = new PinFormField({.validator = otpRule()});
    auto *other = new QLineEdit;
    layout->addWidget(pin);
    layout->addWidget(other);
    showActive(window, QSize(360, 200));
    // The focus sits on the line edit, so the pin field is drawn without its focus colours.
    other->setFocus();
    pin->setText(QStringLiteral("12"));
    const int heightBefore = pin->height();
    EXPECT_TRUE(pin->errorText().isNull());
    // Box 0 holds a digit and uses the primary colour. Box 3 is empty and uses gray200.
    EXPECT_EQ(cellBorderPixel(*pin, 0), kPrimaryRgb);
    EXPECT_EQ(cellBorderPixel(*pin, 3), gray200);

    EXPECT_FALSE(pin->validate());
    EXPECT_EQ(pin->errorText(), QStringLiteral("Enter a valid OTP"));
    QApplication::processEvents();
    // The height only grows after processEvents runs a new layout with room for the error line.
    EXPECT_GT(pin->height(), heightBefore); // room for the error below the boxes
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(pin->cellBorderColor(i).rgba(), redA200) << i;
    EXPECT_EQ(cellBorderPixel(*pin, 3), redA200);

    // With the focus, the next box keeps the selection colour.
    pin->setFocus();
    EXPECT_EQ(pin->cellBorderColor(2).rgba(), kPrimaryRgb);
    EXPECT_EQ(pin->cellBorderColor(1).rgba(), redA200);

    QTest::keyClicks(pin, "34");
    // The error text stays until validate() is called again, even after the code is complete.
    EXPECT_FALSE(pin->errorText().isNull()); // no validation while typing
    EXPECT_TRUE(pin->validate());
    EXPECT_TRUE(pin->errorText().isNull());
    other->setFocus();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(pin->cellBorderColor(i).rgba(), kPrimaryRgb) << i;
}

TEST_F(FormFieldsTest, PinBoxesReadLeftToRightInArabicToo) {
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::LeftToRight ? "ltr" : "rtl");
        PinFormField pin;
        pin.setLayoutDirection(direction);
        showActive(pin, QSize(300, 60));
        pin.setFocus();
        QTest::keyClicks(&pin, "1");
        // In both directions box 0 is leftmost at x 0 and box 3 ends at 299 in the 300-wide
        // widget, with boxes of 40x40.
        EXPECT_LT(pin.cellRect(0).left(), pin.cellRect(1).left());
        EXPECT_EQ(pin.cellRect(0).left(), 0);
        EXPECT_EQ(pin.cellRect(3).right(), 299); // spread over the row
        EXPECT_EQ(pin.cellRect(0).size(), QSize(40, 40));
        // The first digit is drawn in the leftmost box, the rightmost is still empty.
        EXPECT_EQ(cellBorderPixel(pin, 0), kPrimaryRgb);
        EXPECT_EQ(cellBorderPixel(pin, 3), gray200);
    }
}

TEST_F(FormFieldsTest, PinEnterSubmitsAndDisabledIgnoresTyping) {
    PinFormField pin;
    showActive(pin);
    pin.setFocus();
    QSignalSpy submits(&pin, &PinFormField::submitted);
    QTest::keyClicks(&pin, "12");
    // Enter submits even though only two of four digits are typed.
    QTest::keyClick(&pin, Qt::Key_Return);
    EXPECT_EQ(submits.count(), 1);

    pin.setEnabled(false);
    QTest::keyClicks(&pin, "34");
    EXPECT_EQ(pin.text(), QStringLiteral("12"));
    // Once disabled, the two digits are ignored and the first border takes a different raw colour
    // from the enabled one.
    EXPECT_EQ(pin.cellBorderColor(0).rgba(), 0xFFDCD9D9u);
}

} // namespace
