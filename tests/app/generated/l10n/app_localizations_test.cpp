/*
 * Checks every AppLocalizations member against the generated catalogues, the argument-filled texts
 * in both languages, and the plural forms for a spread of counts. It also checks that load() sets
 * the current language from a locale name, while of() maps a QLocale to its language. The table of
 * members comes from accessor_calls.inc. For each member, the English and Arabic results must
 * equal what the catalogue evaluates for the same key and arguments, and a locale with no
 * catalogue must give the English text.
 */
#include <gtest/gtest.h>

#include <QString>

#include <array>
#include <functional>
#include <vector>

#include "generated/intl/messages_ar.h"
#include "generated/intl/messages_en.h"
#include "generated/l10n/app_localizations.h"

namespace {

// One member call: the catalogue key it should read, a function that calls the member on a given
// AppLocalizations, and the arguments that the member is expected to pass on, used to evaluate the
// catalogue entry directly.
struct AccessorCall {
    const char *key;
    std::function<QString(const AppLocalizations &)> call;
    std::vector<intl::MessageArg> args;
};

// Every member, with the arguments it passes on.
const std::vector<AccessorCall> kCalls = {
#include "accessor_calls.inc"
};

// Both helpers return the objects for a locale name without making either current.
const AppLocalizations &en() { return AppLocalizations::of(QStringLiteral("en")); }
const AppLocalizations &ar() { return AppLocalizations::of(QStringLiteral("ar")); }

} // namespace

// A member reading the wrong key, or passing its arguments wrongly, shows up
// as a text that is not its catalogue entry; a member whose English text
// differs from the catalogue shows up where no catalogue serves the locale.
TEST(AppLocalizations, EveryMemberAnswersWithItsOwnEntry) {
    // Every accessor in the table; French has no catalogue, so its object serves the English
    // texts.
    ASSERT_EQ(kCalls.size(), 348u);
    const AppLocalizations &noCatalogue = AppLocalizations::of(QStringLiteral("fr"));
    for (const auto &c : kCalls) {
        SCOPED_TRACE(c.key);
        const auto english = intl::messages_en::messages().evaluate(c.key, c.args);
        const auto arabic = intl::messages_ar::messages().evaluate(c.key, c.args);
        ASSERT_TRUE(english && arabic);
        // The member's text in each language must equal the catalogue's own evaluation of the key
        // with the same arguments, which catches a wrong key and also wrong or reordered
        // arguments.
        EXPECT_EQ(c.call(en()), *english);
        EXPECT_EQ(c.call(ar()), *arabic);
        EXPECT_EQ(c.call(noCatalogue), *english);
    }
}

// Each member is given one argument value, and the full English and Arabic sentences are spelled
// out, so the position of the argument and the punctuation around it are both checked.
TEST(AppLocalizations, ParameterisedMessagesInBothLanguages) {
    struct Case {
        std::function<QString(const AppLocalizations &)> call;
        QString english;
        QString arabic;
    };
    // The straight double quote that several of the sentences wrap around their argument.
    const QString q = QStringLiteral("\"");
    const Case cases[] = {
        {[](auto &l) { return l.checkoutScreenCouponCodeAppliedSuccessfullyMessage(QStringLiteral("SAVE10")); },
         QStringLiteral("Coupon SAVE10 applied successfully"), QStringLiteral("تم تطبيق الكوبون SAVE10 بنجاح")},
        {[](auto &l) { return l.checkoutScreenCouponCodeNotValidMessage(QStringLiteral("X1")); },
         QStringLiteral("Coupon X1 is not valid!"), QStringLiteral("الكوبون X1 غير صالح!")},
        {[](auto &l) { return l.commonDownloading(QStringLiteral("Intro")); }, QStringLiteral("Downloading Intro"),
         QStringLiteral("جاري تحميل Intro")},
        {[](auto &l) { return l.courseDetailsScreenLastUpdatedLabel(QStringLiteral("03/2024")); },
         QStringLiteral("Last updated 03/2024"), QStringLiteral("آخر تحديث 03/2024")},
        {[](auto &l) { return l.deleteCourseConfirmationDialogMessage(QStringLiteral("C++")); },
         QStringLiteral("Are you sure you want to delete all downloads for ") + q + QStringLiteral("C++") + q +
             QStringLiteral("?"),
         QStringLiteral("هل أنت متأكد أنك تريد حذف جميع تنزيلات ") + q + QStringLiteral("C++") + q +
             QStringLiteral("؟")},
        {[](auto &l) { return l.deleteLessonConfirmationDialogMessage(QStringLiteral("L1")); },
         QStringLiteral("Are you sure you want to delete ") + q + QStringLiteral("L1") + q + QStringLiteral("?"),
         QStringLiteral("هل أنت متأكد أنك تريد حذف ") + q + QStringLiteral("L1") + q + QStringLiteral("؟")},
        {[](auto &l) { return l.homeScreenExternalPlatformBannerMessage(QStringLiteral("Acme")); },
         QStringLiteral("You are currently logged in using the Acme platform. If you want to log in to the main "
                        "Norvelanta platform instead, you should logout first and login again without selecting "
                        "'Login with external platform' or entering any external platform code."),
         QStringLiteral("أنت مسجل الدخول حاليًا باستخدام منصة Acme. إذا كنت ترغب في تسجيل الدخول إلى منصة "
                        "Norvelanta الرئيسية بدلاً من ذلك، يجب عليك تسجيل الخروج أولاً ثم تسجيل الدخول مرة أخرى "
                        "دون تحديد 'تسجيل الدخول عبر منصة خارجية' أو إدخال أي كود منصة خارجية.")},
        // English keeps the real number's decimal point; Arabic shows a whole one whole.
        {[](auto &l) { return l.myCoursesScreenCourseCompletionPercentage(50.0); }, QStringLiteral("50.0% Complete"),
         QStringLiteral("\u066A50 مكتملة")},
        {[](auto &l) { return l.myCoursesScreenCourseCompletionPercentage(33.5); }, QStringLiteral("33.5% Complete"),
         QStringLiteral("\u066A33.5 مكتملة")},
        {[](auto &l) { return l.otpVerificationScreenResendIn(QStringLiteral("25")); }, QStringLiteral("Resend in 25s"),
         QStringLiteral("إعادة الإرسال خلال 25 ثانية")},
        {[](auto &l) { return l.paymentSuccessScreenInstructionLabel(QStringLiteral("Math")); },
         QStringLiteral("The payment for ") + q + QStringLiteral("Math") + q + QStringLiteral(" was successful"),
         QStringLiteral("تم الدفع بنجاح للدورة ") + q + QStringLiteral("Math") + q},
        {[](auto &l) {
             return l.shareSheetCourseMessageEn(QStringLiteral("Math"), QStringLiteral("Sara"),
                                                QStringLiteral("https://x.example/c/math"));
         },
         QStringLiteral("🎓 Learn Math\n\n\U0001F468\u200D\U0001F3EB Instructor: Sara\n\nStart learning now:\n"
                        "https://x.example/c/math\n\n📚 Powered by Norvelanta"),
         QStringLiteral("🎓 تعلّم Math\n\n\U0001F468\u200D\U0001F3EB المدرس: Sara\n\nابدأ التعلّم الآن:\n"
                        "https://x.example/c/math\n\n📚 برعاية Norvelanta")},
    };
    // The same call on the English and the Arabic object must give each case's two texts.
    for (const auto &c : cases) {
        EXPECT_EQ(c.call(en()), c.english);
        EXPECT_EQ(c.call(ar()), c.arabic);
    }
}

// Each plural member is given its English texts for one and for other, and its six Arabic texts
// indexed by the Arabic enum below.
TEST(AppLocalizations, PluralsFollowEachLanguagesRules) {
    // Each language's texts by form; "%1" is the count. Arabic's forms are
    // zero, one, two, few, many, other.
    struct Forms {
        // The member, called on a given AppLocalizations with the count.
        std::function<QString(const AppLocalizations &, qint64)> call;
        const char *enOne, *enOther;
        std::array<const char *, 6> ar;
    };
    const Forms plurals[] = {
        {[](auto &l, qint64 n) { return l.dateFormatterMinutesAgo(n); }, "1 minute ago", "%1 minutes ago",
         {"منذ %1 دقيقة", "منذ دقيقة", "منذ دقيقتين", "منذ %1 دقائق", "منذ %1 دقيقة", "منذ %1 دقيقة"}},
        {[](auto &l, qint64 n) { return l.dateFormatterHoursAgo(n); }, "1 hour ago", "%1 hours ago",
         {"منذ %1 ساعة", "منذ ساعة", "منذ ساعتين", "منذ %1 ساعات", "منذ %1 ساعة", "منذ %1 ساعة"}},
        {[](auto &l, qint64 n) { return l.dateFormatterDaysAgo(n); }, "1 day ago", "%1 days ago",
         {"منذ %1 يوم", "منذ يوم", "منذ يومين", "منذ %1 أيام", "منذ %1 يومًا", "منذ %1 يوم"}},
        {[](auto &l, qint64 n) { return l.dateFormatterMonthsAgo(n); }, "1 month ago", "%1 months ago",
         {"منذ %1 شهر", "منذ شهر", "منذ شهرين", "منذ %1 أشهر", "منذ %1 شهرًا", "منذ %1 شهر"}},
        {[](auto &l, qint64 n) { return l.dateFormatterYearsAgo(n); }, "1 year ago", "%1 years ago",
         {"منذ %1 سنة", "منذ سنة", "منذ سنتين", "منذ %1 سنوات", "منذ %1 سنة", "منذ %1 سنة"}},
        {[](auto &l, qint64 n) { return l.commonNoOfCourses(n); }, "1 course", "%1 courses",
         {"%1 كورس", "كورس واحد", "كورسان", "%1 كورسات", "%1 كورسًا", "%1 كورس"}},
        {[](auto &l, qint64 n) { return l.commonNoOfLessons(n); }, "1 lesson", "%1 lessons",
         {"%1 درس", "درس واحد", "درسان", "%1 دروس", "%1 درسًا", "%1 درس"}},
        {[](auto &l, qint64 n) { return l.courseDetailsScreenStatItemLessonsLabelCount(n); }, "1 Lesson", "%1 Lessons",
         {"%1 درس", "درس واحد", "درسان", "%1 دروس", "%1 درسًا", "%1 درس"}},
        {[](auto &l, qint64 n) { return l.checkoutScreenCoursePricingPreviewLessonsCount(n); }, "1 Lesson",
         "%1 Lessons", {"%1 درس", "درس واحد", "درسان", "%1 دروس", "%1 درسًا", "%1 درس"}},
        {[](auto &l, qint64 n) { return l.courseDetailsScreenStatItemMembersLabelCount(n); }, "1 Member",
         "%1 Members", {"%1 عضو", "عضو واحد", "عضوان", "%1 أعضاء", "%1 عضوًا", "%1 عضو"}},
    };
    // The index into each row's Arabic array.
    enum Arabic { Zero, One, Two, Few, Many, Other };
    // The counts cover each Arabic form and its edges. Arabic follows the last two digits for
    // larger numbers: 103 ends in 03 and so reads few like 3, 111 ends in 11 and reads many like
    // 11, and 100, 101, 102 and 1200 read other. English uses one only for 1.
    const std::pair<qint64, Arabic> counts[] = {{0, Zero},  {1, One},    {2, Two},     {3, Few},    {10, Few},
                                                {11, Many}, {99, Many},  {100, Other}, {101, Other}, {102, Other},
                                                {103, Few}, {111, Many}, {1200, Other}};
    for (const auto &p : plurals) {
        for (const auto &[n, form] : counts) {
            SCOPED_TRACE(n);
            // "%1" is the count, where the form shows it.
            const auto withCount = [n](const char *form) {
                const QString text = QString::fromUtf8(form);
                return text.contains(QStringLiteral("%1")) ? text.arg(n) : text;
            };
            EXPECT_EQ(p.call(en(), n), withCount(n == 1 ? p.enOne : p.enOther));
            EXPECT_EQ(p.call(ar(), n), withCount(p.ar[form]));
        }
    }
}

// The object load returns is the same one that of returns for that name, and current then answers
// in that language. Regional names with either separator load their language's texts.
TEST(AppLocalizations, LoadMakesTheLocaleCurrent) {
    EXPECT_EQ(&AppLocalizations::load(QStringLiteral("ar")), &ar());
    EXPECT_EQ(AppLocalizations::current().splashScreenAppNameLabel(), QStringLiteral("نورفيلانتا"));
    AppLocalizations::load(QStringLiteral("en_US"));
    EXPECT_EQ(AppLocalizations::current().splashScreenAppNameLabel(), QStringLiteral("Norvelanta"));
    AppLocalizations::load(QStringLiteral("ar-EG"));
    EXPECT_EQ(AppLocalizations::current().commonAuto(), QStringLiteral("تلقائي"));
    // A name without a catalogue still loads, in English.
    AppLocalizations::load(QStringLiteral("fr"));
    // After loading French, current answers with the English text.
    EXPECT_EQ(AppLocalizations::current().commonAuto(), QStringLiteral("Auto"));
}

// of(QLocale) goes by the language alone, so any region of Arabic or English gives the same
// object, and French falls back to the English texts.
TEST(AppLocalizations, OfAWidgetLocaleUsesItsLanguage) {
    EXPECT_EQ(&AppLocalizations::of(QLocale(QLocale::Arabic, QLocale::SaudiArabia)), &ar());
    EXPECT_EQ(&AppLocalizations::of(QLocale(QLocale::English, QLocale::UnitedKingdom)), &en());
    EXPECT_EQ(AppLocalizations::of(QLocale(QLocale::French)).commonFree(), QStringLiteral("Free"));
}
