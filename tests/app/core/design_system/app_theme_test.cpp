#include <limits>
#include <map>

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QStyleOptionButton>

#include "core/design_system/app_style.h"
#include "core/design_system/app_text_style.h"
#include "core/design_system/app_theme.h"
#include "core/utils/price_formatter.h"
#include "support/text_recorder.h"

namespace {

class OtherExtension final : public ThemeExtension {};

TEST(AppColorsExtensionTest, LerpSwitchesPalettesAtHalfWay) {
    const AppColorsExtension self(std::make_shared<LightAppColor>());
    const AppColorsExtension other(std::make_shared<LightAppColor>());
    EXPECT_EQ(self.lerp(&other, 0.49).colorsPointer(), self.colorsPointer());
    EXPECT_EQ(self.lerp(&other, 0.5).colorsPointer(), other.colorsPointer());
    EXPECT_EQ(self.lerp(&other, 1.0).colorsPointer(), other.colorsPointer());
    EXPECT_EQ(self.lerp(&other, std::numeric_limits<double>::quiet_NaN()).colorsPointer(), other.colorsPointer());
    const OtherExtension stranger;
    EXPECT_EQ(self.lerp(&stranger, 1.0).colorsPointer(), self.colorsPointer());
    EXPECT_EQ(self.lerp(nullptr, 1.0).colorsPointer(), self.colorsPointer());
}

TEST(AppThemeTest, LightThemeCarriesThePaletteAndTheButtonThemes) {
    const AppThemeData a = AppTheme::lightTheme();
    const AppThemeData b = AppTheme::lightTheme();
    // The same palette object every time.
    EXPECT_EQ(AppThemeExtension::appColorsExtension(a).colorsPointer(),
              AppThemeExtension::appColorsExtension(b).colorsPointer());
    EXPECT_EQ(a.styleSheet, b.styleSheet);
    EXPECT_EQ(a.primaryColor.rgba(), 0xFF754FFEu);
    EXPECT_EQ(a.scaffoldBackground.rgba(), 0xFFFFFFFFu);
    EXPECT_EQ(a.appBar.height, 56);
    EXPECT_EQ(a.appBar.titleStyle, AppTextStyle::workSans16pxSemibold());
    EXPECT_EQ(a.filledButton.textStyle, AppTextStyle::workSans20pxSemibold());
    EXPECT_EQ(a.filledButton.background.rgba(), 0xFF754FFEu);
    EXPECT_EQ(a.filledButton.foreground.rgba(), 0xFFFFFFFFu);
    EXPECT_EQ(a.filledButton.cornerRadius, 10);
    EXPECT_EQ(a.textButton.textStyle, AppTextStyle::workSans16pxSemibold());
    EXPECT_EQ(a.textButton.foreground.rgba(), 0xFF754FFEu);
    EXPECT_EQ(a.outlinedButton.borderWidth, 1.5);
    EXPECT_EQ(a.outlinedButton.borderColor.rgba(), 0xFF754FFEu);
    EXPECT_EQ(a.outlinedButton.padding, QMargins(0, 18, 0, 18));
    EXPECT_EQ(a.bottomNavigation.unselectedColor.rgba(), 0xFF767575u);
    EXPECT_EQ(a.slider.overlay.alpha(), 0x66);
    EXPECT_EQ(a.slider.inactiveTrack.rgba(), 0xFFE0DEDEu);
}

// The chosen radio of a quiz or a payment method is a dot in a ring: the
// indicator's corners stay the background, its centre is the brand colour.
TEST(AppThemeDrawingTest, AChosenRadioIsDrawnRound) {
    AppTheme::apply(*qobject_cast<QApplication *>(QCoreApplication::instance()));
    for (const bool checked : {true, false}) {
        SCOPED_TRACE(checked ? "chosen" : "not chosen");
        QRadioButton radio(QStringLiteral("Choice"));
        radio.setChecked(checked);
        radio.resize(radio.sizeHint());
        radio.ensurePolished();
        QImage picture(radio.size(), QImage::Format_ARGB32);
        picture.fill(Qt::white);
        radio.render(&picture);
        QStyleOptionButton option;
        option.initFrom(&radio);
        const QRect indicator = radio.style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, &radio);
        ASSERT_GE(indicator.width(), 12);
        const QColor primary = AppTheme::primary();
        const auto near = [](QColor a, QColor b) {
            return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 40;
        };
        EXPECT_EQ(near(picture.pixelColor(indicator.center()), primary), checked);
        for (const QPoint corner : {indicator.topLeft(), indicator.topRight(), indicator.bottomLeft(),
                                    indicator.bottomRight()})
            EXPECT_FALSE(near(picture.pixelColor(corner), primary)) << corner.x() << "," << corner.y();
    }
}

// A price label measures what it draws: centred in a row at the width it
// asks for, its text sits in the middle of the row, in both languages.
TEST(AppThemeDrawingTest, APriceLabelIsCentredWhereItIsPlaced) {
    AppTheme::apply(*qobject_cast<QApplication *>(QCoreApplication::instance()));
    for (const QString &language : {QStringLiteral("en"), QStringLiteral("ar")}) {
        SCOPED_TRACE(language.toStdString());
        QWidget row;
        auto *line = new QHBoxLayout(&row);
        line->setContentsMargins(0, 0, 0, 0);
        line->addStretch(1);
        auto *label = new QLabel(PriceFormatter(language).labelText(450));
        label->setFont(AppTextStyle::workSans16pxSemibold().font());
        line->addWidget(label);
        line->addStretch(1);
        row.resize(300, 40);
        row.show();
        QCoreApplication::processEvents();
        TextRecorder recorder(row.size());
        row.render(&recorder);
        qreal left = row.width(), right = 0;
        for (const TextRecorder::Run &run : recorder.runs()) {
            if (run.text.trimmed().isEmpty()) continue;
            left = qMin(left, run.left);
            right = qMax(right, run.right);
        }
        ASSERT_LT(left, right);
        // The tab drawn as one word space, and the label as wide as that.
        const QString spaced = PriceFormatter(language).formatPrice(450).replace(QLatin1Char('\t'), QLatin1Char(' '));
        EXPECT_NEAR(right - left, QFontMetricsF(label->font()).horizontalAdvance(spaced.trimmed()), 3.0);
        EXPECT_NEAR((left + right) / 2, row.width() / 2.0, 3.0) << left << " to " << right;
    }
}

// Each line of a wrapped Arabic paragraph stands inside its label and ends at
// its right edge, at any width: none is pushed past the left edge, where its
// last word would be cut; and every line fits in the height the label asks.
TEST(AppThemeDrawingTest, WrappedRightToLeftLinesStayInsideTheirLabel) {
    AppTheme::apply(*qobject_cast<QApplication *>(QCoreApplication::instance()));
    const QString text = QStringLiteral("يرجى تحويل سعر الدورة باستخدام كود فوري. بعد إتمام الدفع، سيصلك إشعار "
                                        "بتأكيد تسجيلك.");
    for (int width = 160; width <= 460; width += 12) {
        SCOPED_TRACE(width);
        QLabel label(text);
        label.setWordWrap(true);
        label.setFont(AppTextStyle::workSans14pxRegular().font());
        label.setLayoutDirection(Qt::RightToLeft);
        label.resize(width, label.heightForWidth(width));
        TextRecorder recorder(label.size());
        label.render(&recorder);
        // Lines by their baseline: from the leftmost to the rightmost word.
        std::map<int, std::pair<qreal, qreal>> lines;
        for (const TextRecorder::Run &run : recorder.runs()) {
            if (run.text.trimmed().isEmpty()) continue;
            const auto line = lines.try_emplace(qRound(run.baseline), run.left, run.right).first;
            line->second.first = qMin(line->second.first, run.left);
            line->second.second = qMax(line->second.second, run.right);
        }
        ASSERT_GE(lines.size(), 2u);
        for (const auto &[baseline, span] : lines) {
            EXPECT_GE(span.first, -0.5) << "line at " << baseline;
            EXPECT_NEAR(span.second, width, 1.0) << "line at " << baseline;
        }
        EXPECT_LT(lines.rbegin()->first, label.height());
    }
}

}  // namespace
