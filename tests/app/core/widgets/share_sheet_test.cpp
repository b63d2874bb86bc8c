/*
 * Tests the share sheet. Sharing a course through ShareUtil pushes a ShareSheet page onto the
 * navigator. Its copy button puts the share text on the clipboard, and its email link is a mailto
 * URL with the course title as subject and the same text as body. The sharing coroutine stays
 * suspended until the sheet's page is popped, which the Shared flag records. A second test checks
 * that the copy button's label follows the language handed to the sheet.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

#include "core/routes/navigator.h"
#include "core/utils/share_util.h"
#include "core/widgets/share_sheet.h"
#include "features/courses/models/course.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"
#include "support/course_test_support.h"
#include "support/navigation_test_support.h"

namespace {

// Held through a shared_ptr so the flag outlives the call that starts the coroutine, and the test
// can read it later.
struct Shared {
    bool done = false;
};

// The flag turns true only after shareCourse's task completes; in this test that happens once the
// sheet's page is popped.
QCoro::Task<> share(QWidget *context, std::shared_ptr<const Course> course, std::shared_ptr<Shared> shared) {
    co_await ShareUtil::shareCourse(context, std::move(course));
    shared->done = true;
}

} // namespace

TEST(ShareSheet, OpensAsASheetCopiesTheTextAndCompletesWhenClosed) {
    AppLocalizations::load(QStringLiteral("en"));
    state::Container container;
    Navigator navigator(container, {labelRoute("/a")}, QStringLiteral("/a"));
    navigator.resize(600, 400);
    navigator.show();

    auto shared = std::make_shared<Shared>();
    share(navigator.currentPage(), course_test::course("intro-c", "Intro to C", "Ada"), shared);
    // Settles the push transition, so the sheet counts as the second page and findChild can reach
    // it.
    navigator.finishTransitions();
    ASSERT_EQ(navigator.pageCount(), 2);
    auto *sheet = navigator.findChild<ShareSheet *>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_FALSE(shared->done);

    // Built from the same title, author and id given to the course fixture, so the check follows
    // any change to the share format.
    const auto expected = ShareUtil::courseShareContent("Intro to C", "Ada", "intro-c").text;
    QTest::mouseClick(sheet->copyButton(), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);

    const QUrlQuery mail(sheet->emailLink());
    EXPECT_EQ(sheet->emailLink().scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(mail.queryItemValue("subject", QUrl::FullyDecoded), QStringLiteral("Intro to C"));
    EXPECT_EQ(mail.queryItemValue("body", QUrl::FullyDecoded), expected);

    // Popping the sheet's page is what lets shareCourse finish, so done flips here and not before.
    navigator.pop();
    EXPECT_TRUE(shared->done);
}

// Each sheet gets its own language code, so the label is checked apart from any app-wide locale.
TEST(ShareSheet, ButtonsFollowTheInterfaceLanguage) {
    ShareSheet arabic(CourseShareContent{"نص", "موضوع", "مشاركة"}, QStringLiteral("ar"));
    EXPECT_EQ(arabic.copyButton()->text(), QStringLiteral("نسخ"));
    ShareSheet english(CourseShareContent{"text", "subject", "Share course"}, QStringLiteral("en"));
    EXPECT_EQ(english.copyButton()->text(), QStringLiteral("Copy"));
}
