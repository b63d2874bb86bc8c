/*
 * Checks that ShareUtil builds course links from a base URL read from the environment,
 * percent-encoding the slug as a single query value, and fills the share content from the loaded
 * catalogue.
 */
#include <gtest/gtest.h>

#include "core/utils/share_util.h"
#include "generated/l10n/app_localizations.h"

namespace {

TEST(ShareUtil, LinkCarriesTheSlugAsOneQueryValue)
{
    qputenv("NORVELANTA_BASE_URL", "http://127.0.0.1:8765/");
    // The base's trailing slash is not doubled before course.
    EXPECT_EQ(ShareUtil::courseLink(QStringLiteral("intro-c")), QStringLiteral("http://127.0.0.1:8765/course?slug=intro-c"));
    // &, = and the space are encoded, so a slug cannot add query parameters; non-ASCII text is
    // encoded as its UTF-8 bytes.
    EXPECT_EQ(ShareUtil::courseLink(QStringLiteral("a&b=c d")),
              QStringLiteral("http://127.0.0.1:8765/course?slug=a%26b%3Dc%20d"));
    EXPECT_EQ(ShareUtil::courseLink(QStringLiteral("مقدمة")),
              QStringLiteral("http://127.0.0.1:8765/course?slug=%D9%85%D9%82%D8%AF%D9%85%D8%A9"));

    AppLocalizations::load(QStringLiteral("en"));
    const CourseShareContent content =
        ShareUtil::courseShareContent(QStringLiteral("Intro to C"), QStringLiteral("Ada"), QStringLiteral("intro-c"));
    EXPECT_EQ(content.subject, QStringLiteral("Intro to C"));
    EXPECT_EQ(content.title, QStringLiteral("Share course"));
    EXPECT_EQ(content.text, AppLocalizations::current().shareSheetCourseMessageEn(
                                QStringLiteral("Intro to C"), QStringLiteral("Ada"),
                                QStringLiteral("http://127.0.0.1:8765/course?slug=intro-c")));
    // Unset so that the variable does not carry over into later tests.
    qunsetenv("NORVELANTA_BASE_URL");
}

} // namespace
