/*
 * Checks AppCheckboxButton under the FormFieldsTest fixture. A box built checked reports each user
 * toggle to its callback, whether by mouse or by Space once focused, while setChecked from code
 * stays silent. A disabled box takes no input and shows a different border colour. Two boxes in
 * one layout follow the tab order. Colours are compared as ARGB words read from painted pixels
 * with pixelAt, after showActive shows the widget.
 */
#include <QVBoxLayout>

#include "core/widgets/app_checkbox_button.h"
#include "form_fields_test_support.h"

namespace {

using form_fields_test::FormFieldsTest;
using form_fields_test::pixelAt;
using form_fields_test::showActive;

// Opaque ARGB words compared both with boxBorderColor and with pixels read back from the painted
// box.
constexpr QRgb primary = 0xFF754FFE;
constexpr QRgb gray700 = 0xFF767575;

TEST_F(FormFieldsTest, CheckboxOwnsItsValueAndReportsEachChange) {
    QList<bool> changes;
    AppCheckboxButton box(true, [&](bool value) { changes << value; });
    showActive(box, box.sizeHint());
    // The box is shown at its 32 by 32 size hint, and the pixel probes at (10,10), (7,16) and
    // (16,16) assume that square.
    EXPECT_EQ(box.size(), QSize(32, 32));
    EXPECT_TRUE(box.value());
    EXPECT_EQ(pixelAt(box, QPoint(10, 10)), primary);

    QTest::mouseClick(&box, Qt::LeftButton);
    EXPECT_FALSE(box.value());
    // The callback gets the new value once per user toggle, so one click leaves just false in the
    // list.
    EXPECT_EQ(changes, (QList<bool>{false}));
    EXPECT_EQ(box.boxBorderColor().rgba(), gray700);
    // Unchecked: the border on the box's left edge, light inside (the hover
    // halo of the pointer that clicked may tint it).
    EXPECT_EQ(pixelAt(box, QPoint(7, 16)), gray700);
    // Only a lightness above 220 of 255 is required here, not an exact colour, because the hover
    // tint may shift the value.
    EXPECT_GT(QColor(pixelAt(box, QPoint(16, 16))).lightness(), 220);

    box.setFocus();
    QTest::keyClick(&box, Qt::Key_Space);
    EXPECT_TRUE(box.value());
    EXPECT_EQ(changes, (QList<bool>{false, true}));

    // A value set by code is not a change of the user's.
    box.setChecked(false);
    EXPECT_EQ(changes.size(), 2);
}

TEST_F(FormFieldsTest, DisabledCheckboxIgnoresInput) {
    QList<bool> changes;
    AppCheckboxButton box(false, [&](bool value) { changes << value; });
    box.setEnabled(false);
    showActive(box, box.sizeHint());
    QTest::mouseClick(&box, Qt::LeftButton);
    QTest::keyClick(&box, Qt::Key_Space);
    EXPECT_FALSE(box.value());
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_EQ(box.boxBorderColor().rgba(), 0xFFBDBBBBu);
}

TEST_F(FormFieldsTest, CheckboxTakesItsPlaceInTheTabOrder) {
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *first = new AppCheckboxButton(false);
    auto *second = new AppCheckboxButton(false);
    layout->addWidget(first);
    layout->addWidget(second);
    showActive(window);
    first->setFocus();
    // Tab is sent to the first box and focus must land on the next box added to the layout, so
    // each box has to accept tab focus.
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_TRUE(second->hasFocus());
    QTest::keyClick(second, Qt::Key_Space);
    EXPECT_TRUE(second->value());
    EXPECT_FALSE(first->value());
}

} // namespace
