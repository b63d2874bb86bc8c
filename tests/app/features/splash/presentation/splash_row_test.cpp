#include <gtest/gtest.h>

#include <QWidget>

#include "features/splash/presentation/splash_row.h"
#include "generated/l10n/app_localizations.h"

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

} // namespace
