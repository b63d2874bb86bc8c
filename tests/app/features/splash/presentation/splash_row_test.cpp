#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "core/widgets/app_icon.h"

#include "features/splash/presentation/splash_row.h"
#include "generated/l10n/app_localizations.h"
#include "support/text_ink.h"

namespace {

TEST(SplashRowTest, KeepsTheLogoLeftOfTheNameInBothLanguages) {
    QWidget host;
    auto *row = new SplashRow(&host);
    for (const char *code : {"en", "ar"}) {
        SCOPED_TRACE(code);
        const bool arabic = QString::fromLatin1(code) == QStringLiteral("ar");
        host.setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
        host.setLocale(QLocale(arabic ? QLocale::Arabic : QLocale::English));
        row->resize(row->sizeHint() + QSize(40, 0));
        EXPECT_EQ(row->name(), AppLocalizations::of(QString::fromLatin1(code)).splashScreenAppNameLabel());
        EXPECT_EQ(row->layoutDirection(), Qt::LeftToRight);
        EXPECT_LT(row->logoRect().right(), row->nameRect().left());
    }
}

// The logo is read while the screen is built and is there from the first
// paint: invisible at the start, the app's logo where the row puts it at the
// end.
TEST(SplashRowTest, PaintsTheLogoFromTheFirstPaint) {
    SplashRow row;
    row.resize(row.sizeHint() + QSize(40, 20));
    const QRect logo = row.logoRect();
    const auto opaqueInLogo = [&](const QImage &frame) {
        int opaque = 0;
        for (int y = logo.top(); y <= logo.bottom(); ++y)
            for (int x = logo.left(); x <= logo.right(); ++x)
                if (qAlpha(frame.pixel(x, y)) > 0) ++opaque;
        return opaque;
    };
    EXPECT_EQ(opaqueInLogo(row.grab().toImage()), 0);

    row.setProgress(1);
    const QImage frame = row.grab().toImage();
    const QImage expected = readAssetImage(QStringLiteral("assets/images/app_logo.png"))
                                .scaled(logo.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_GT(opaqueInLogo(frame), 0);
    // The centre of the drawn logo is the logo's own centre, within rounding.
    const QRgb drawn = frame.pixel(logo.center());
    const QRgb own = expected.pixel(expected.rect().center());
    EXPECT_NEAR(qRed(drawn), qRed(own), 24);
    EXPECT_NEAR(qGreen(drawn), qGreen(own), 24);
    EXPECT_NEAR(qBlue(drawn), qBlue(own), 24);
}

TEST(SplashRowTest, AnimationsStartAndEndWhereTheyShould) {
    EXPECT_DOUBLE_EQ(SplashRow::logoScale(0), 0.5);
    EXPECT_DOUBLE_EQ(SplashRow::logoScale(1), 1.0);
    EXPECT_DOUBLE_EQ(SplashRow::logoFade(0), 0.0);
    EXPECT_DOUBLE_EQ(SplashRow::logoFade(0.6), 1.0);
    // The name stays hidden until 0.4 and has slid home at the end.
    EXPECT_DOUBLE_EQ(SplashRow::textFade(0.4), 0.0);
    EXPECT_GT(SplashRow::textFade(0.7), 0.0);
    EXPECT_DOUBLE_EQ(SplashRow::textFade(1), 1.0);
    EXPECT_DOUBLE_EQ(SplashRow::textSlide(0), 0.8);
    EXPECT_DOUBLE_EQ(SplashRow::textSlide(1), 0.0);
}

// The Arabic name, its letters below the line included, is painted whole.
TEST(SplashRowTest, PaintsTheArabicNameWhole) {
    AppLocalizations::load(QStringLiteral("ar"));
    QWidget host;
    host.setLocale(QLocale(QLocale::Arabic));
    host.setLayoutDirection(Qt::RightToLeft);
    auto *row = new SplashRow(&host);
    row->setProgress(1);
    row->resize(row->sizeHint());
    text_ink::expectInkWhole(*row, AppLocalizations::of(QStringLiteral("ar")).splashScreenAppNameLabel());
    AppLocalizations::load(QStringLiteral("en"));
}

} // namespace
