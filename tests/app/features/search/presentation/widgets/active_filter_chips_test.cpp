#include <gtest/gtest.h>

#include <QLabel>
#include <QToolButton>

#include "features/search/presentation/widgets/active_filter_chips.h"
#include "generated/l10n/app_localizations.h"
#include "support/widgets_test_support.h"

namespace {

// The label keeps the wider room at the chip's start and the remove button
// the narrower one at its end, on the right in English and on the left in
// Arabic.
TEST_F(WidgetsTest, AnActiveChipKeepsItsRoomBySideInBothDirections) {
    AppLocalizations::load(QStringLiteral("en"));
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::LeftToRight ? "left to right" : "right to left");
        QWidget holder;
        holder.setLayoutDirection(direction);
        auto *chip = new ActiveFilterChip(ActiveFilterChip::Part::category, &holder);
        chip->setText(QStringLiteral("في التالي"));
        chip->resize(chip->sizeHint());
        holder.show();
        const QLabel *label = chip->findChild<QLabel *>();
        const QToolButton *remove = chip->findChild<QToolButton *>(QStringLiteral("removeFilter"));
        ASSERT_NE(label, nullptr);
        ASSERT_NE(remove, nullptr);
        const QRect text = label->geometry();
        const QRect button = remove->geometry();
        if (direction == Qt::LeftToRight) {
            EXPECT_EQ(text.left(), 12);
            EXPECT_EQ(chip->width() - 1 - button.right(), 4);
        } else {
            EXPECT_EQ(chip->width() - 1 - text.right(), 12);
            EXPECT_EQ(button.left(), 4);
        }
    }
}

} // namespace
