#include <gtest/gtest.h>

#include "generated/l10n/app_localizations.h"

// Its own executable: nothing may have loaded a language before it runs.
TEST(AppLocalizationsCurrent, FailsBeforeTheFirstLoadThenFollowsTheLastOne) {
    EXPECT_THROW(AppLocalizations::current(), LocalizationsNotLoadedError);
    // of() does not make anything current.
    (void)AppLocalizations::of(QStringLiteral("ar"));
    EXPECT_THROW(AppLocalizations::current(), LocalizationsNotLoadedError);

    const AppLocalizations &first = AppLocalizations::load(QStringLiteral("en"));
    const AppLocalizations &second = AppLocalizations::load(QStringLiteral("ar"));
    EXPECT_EQ(&AppLocalizations::current(), &second);
    EXPECT_EQ(first.commonFree(), QStringLiteral("Free"));
    EXPECT_EQ(second.commonFree(), QStringLiteral("مجانًا"));
}
