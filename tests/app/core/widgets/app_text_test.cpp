#include <gtest/gtest.h>

#include <QLabel>

#include "core/widgets/app_text.h"
#include "support/text_recorder.h"
#include "support/widgets_test_support.h"

namespace {

constexpr int kWidth = 300;

enum class Side { start, end, centre };

// Where the label's painted text stands: its left and right edges.
std::pair<qreal, qreal> paintedSpan(QLabel &label) {
    TextRecorder recorder(label.size());
    label.render(&recorder);
    const auto span = recorder.extent();
    EXPECT_TRUE(span.has_value());
    return span.value_or(std::pair<qreal, qreal>{-1, -1});
}

void expectOnSide(QLabel &label, Side side) {
    const auto [left, right] = paintedSpan(label);
    const bool rtl = label.layoutDirection() == Qt::RightToLeft;
    switch (side) {
    case Side::start:
        if (rtl) {
            EXPECT_NEAR(right, kWidth, 1.5);
        } else {
            EXPECT_NEAR(left, 0, 1.5);
        }
        break;
    case Side::end:
        if (rtl) {
            EXPECT_NEAR(left, 0, 1.5);
        } else {
            EXPECT_NEAR(right, kWidth, 1.5);
        }
        break;
    case Side::centre:
        EXPECT_NEAR((left + right) / 2, kWidth / 2.0, 1.5);
        break;
    }
}

class AppTextTest : public WidgetsTest {
protected:
    // A label in a screen of that direction, shown.
    QLabel *shownLabel(Qt::LayoutDirection direction, const QString &text, bool wrap) {
        m_host = std::make_unique<QWidget>();
        m_host->setLayoutDirection(direction);
        QLabel *label = appText(AppTextStyle::workSans14pxRegular(), m_host.get(), {.wordWrap = wrap});
        label->setText(text);
        label->setGeometry(0, 0, kWidth, 60);
        m_host->resize(kWidth, 60);
        m_host->show();
        return label;
    }

    std::unique_ptr<QWidget> m_host;
};

// An English title, a duration of digits or a transfer detail stands where
// the texts of its screen start, not where its own letters would put it; in
// one or more lines.
TEST_F(AppTextTest, TextStartsAtTheLayoutsStartWhateverItsScript) {
    const std::pair<const char *, QString> texts[] = {
        {"English title", QStringLiteral("Data Structures in C++")},
        {"digits", QStringLiteral("12:30")},
        {"Arabic", QStringLiteral("هياكل البيانات")},
        {"address", QStringLiteral("norvelanta@instapay")},
    };
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft})
        for (const bool wrap : {false, true})
            for (const auto &[name, text] : texts) {
                SCOPED_TRACE(testing::Message() << name << (wrap ? " wrapped" : "")
                                                << (direction == Qt::RightToLeft ? " rtl" : " ltr"));
                QLabel *label = shownLabel(direction, text, wrap);
                expectOnSide(*label, Side::start);
                // Its letters keep their own order.
                EXPECT_EQ(label->text(), text);
            }
}

// What a screen asks for holds, given before or after the label is shown,
// and a later change of direction moves a start or an end alignment along.
TEST_F(AppTextTest, AnAlignmentTheScreenGivesFollowsTheDirection) {
    struct Case {
        const char *name;
        Qt::Alignment alignment;
        Side side;
    } const cases[] = {
        {"trailing", Qt::AlignTrailing | Qt::AlignVCenter, Side::end},
        {"centred", Qt::AlignCenter, Side::centre},
        {"leading", Qt::AlignLeading | Qt::AlignVCenter, Side::start},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QLabel *label = shownLabel(Qt::RightToLeft, QStringLiteral("Intro to C"), false);
        label->setAlignment(c.alignment);
        expectOnSide(*label, c.side);
        m_host->setLayoutDirection(Qt::LeftToRight);
        expectOnSide(*label, c.side);
    }

    // An absolute side is the screen's own choice.
    QLabel *label = shownLabel(Qt::RightToLeft, QStringLiteral("Intro to C"), false);
    label->setAlignment(Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_NEAR(paintedSpan(*label).first, 0, 1.5);
}

}  // namespace
