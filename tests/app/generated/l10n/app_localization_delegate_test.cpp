/*
 * Checks that the delegate lists English and then Arabic, accepts either language with any region,
 * refuses French and never asks for a reload. load() for ar_EG returns the Arabic texts and makes
 * that same object the current localizations.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "generated/l10n/app_localization_delegate.h"
#include "generated/l10n/app_localizations.h"

namespace {

// The same object that the delegate's load is expected to make current.
const AppLocalizations &arabic() { return AppLocalizations::of(QStringLiteral("ar")); }

} // namespace

TEST(AppLocalizationDelegate, SupportsEnglishAndArabicOnly) {
    const AppLocalizationDelegate delegate;
    const auto &supported = AppLocalizationDelegate::supportedLocales();
    ASSERT_EQ(supported.size(), 2);
    EXPECT_EQ(supported[0].language(), QLocale::English);
    EXPECT_EQ(supported[1].language(), QLocale::Arabic);

    EXPECT_TRUE(delegate.isSupported(QLocale(QStringLiteral("en"))));
    EXPECT_TRUE(delegate.isSupported(QLocale(QStringLiteral("ar"))));
    EXPECT_TRUE(delegate.isSupported(QLocale(QStringLiteral("en_US"))));
    EXPECT_TRUE(delegate.isSupported(QLocale(QStringLiteral("ar_EG"))));
    EXPECT_FALSE(delegate.isSupported(QLocale(QStringLiteral("fr"))));
    EXPECT_FALSE(delegate.shouldReload(AppLocalizationDelegate()));

    EXPECT_EQ(delegate.load(QLocale(QStringLiteral("ar_EG"))).commonFree(), QStringLiteral("مجانًا"));
    EXPECT_EQ(&AppLocalizations::current(), &arabic());
}
