#include <gtest/gtest.h>

#include <QString>

#include <functional>
#include <vector>

#include "generated/intl/messages_ar.h"
#include "generated/intl/messages_en.h"
#include "generated/l10n/app_localizations.h"

namespace {

struct AccessorCall {
    const char *key;
    std::function<QString(const AppLocalizations &)> call;
    std::vector<intl::MessageArg> args;
};

// Every member, with the arguments it passes on.
const std::vector<AccessorCall> kCalls = {
#include "accessor_calls.inc"
};

const AppLocalizations &en() { return AppLocalizations::of(QStringLiteral("en")); }
const AppLocalizations &ar() { return AppLocalizations::of(QStringLiteral("ar")); }

} // namespace

// A member reading the wrong key, or passing its arguments wrongly, shows up
// as a text that is not its catalogue entry; a member whose English text
// differs from the catalogue shows up where no catalogue serves the locale.
TEST(AppLocalizations, EveryMemberAnswersWithItsOwnEntry) {
    ASSERT_EQ(kCalls.size(), 284u);
    const AppLocalizations &noCatalogue = AppLocalizations::of(QStringLiteral("fr"));
    for (const auto &c : kCalls) {
        SCOPED_TRACE(c.key);
        const auto english = intl::messages_en::messages().evaluate(c.key, c.args);
        const auto arabic = intl::messages_ar::messages().evaluate(c.key, c.args);
        ASSERT_TRUE(english && arabic);
        EXPECT_EQ(c.call(en()), *english);
        EXPECT_EQ(c.call(ar()), *arabic);
        EXPECT_EQ(c.call(noCatalogue), *english);
    }
}

TEST(AppLocalizations, ParameterisedMessagesInBothLanguages) {
    struct Case {
        std::function<QString(const AppLocalizations &)> call;
        QString english;
        QString arabic;
    };
    const QString q = QStringLiteral("\"");
    const Case cases[] = {
        {[](auto &l) { return l.checkoutScreenCouponCodeAppliedSuccessfullyMessage(QStringLiteral("SAVE10")); },
         QStringLiteral("Coupon SAVE10 applied successfully"), QStringLiteral("تم تطبيق الكوبون SAVE10 بنجاح")},
        {[](auto &l) { return l.checkoutScreenCouponCodeNotValidMessage(QStringLiteral("X1")); },
         QStringLiteral("Coupon X1 is not valid!"), QStringLiteral("الكوبون X1 غير صالح!")},
        {[](auto &l) { return l.checkoutScreenCoursePricingPreviewLessonsCount(8); }, QStringLiteral("8 Lessons"),
         QStringLiteral("8 درس")},
        {[](auto &l) { return l.courseDetailsScreenStatItemLessonsLabelCount(8); }, QStringLiteral("8 Lessons"),
         QStringLiteral("8 درس")},
        {[](auto &l) { return l.courseDetailsScreenStatItemMembersLabelCount(1200); }, QStringLiteral("1200 Members"),
         QStringLiteral("1200 عضو")},
        {[](auto &l) { return l.commonDownloading(QStringLiteral("Intro")); }, QStringLiteral("Downloading Intro"),
         QStringLiteral("جاري تحميل Intro")},
        {[](auto &l) { return l.commonNoOfCourses(12); }, QStringLiteral("12 courses"), QStringLiteral("12 كورسات")},
        {[](auto &l) { return l.commonNoOfLessons(0); }, QStringLiteral("0 lessons"), QStringLiteral("0 دروس")},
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
        {[](auto &l) { return l.myCoursesScreenCourseCompletionPercentage(50.0); }, QStringLiteral("50.0% Complete"),
         QStringLiteral("\u066A50.0 مكتملة")},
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
    for (const auto &c : cases) {
        EXPECT_EQ(c.call(en()), c.english);
        EXPECT_EQ(c.call(ar()), c.arabic);
    }
}

TEST(AppLocalizations, PluralsFollowEachLanguagesRules) {
    struct Forms {
        std::function<QString(const AppLocalizations &, qint64)> call;
        const char *enOne, *enOther;                        // enOther follows the count
        const char *arOne, *arTwo, *arFew, *arManyOther;    // arFew and arManyOther follow "منذ " + count
    };
    const Forms plurals[] = {
        {[](auto &l, qint64 n) { return l.dateFormatterMinutesAgo(n); }, "1 minute ago", " minutes ago", "منذ دقيقة",
         "منذ دقيقتين", " دقائق", " دقيقة"},
        {[](auto &l, qint64 n) { return l.dateFormatterHoursAgo(n); }, "1 hour ago", " hours ago", "منذ ساعة",
         "منذ ساعتين", " ساعات", " ساعة"},
        {[](auto &l, qint64 n) { return l.dateFormatterDaysAgo(n); }, "1 day ago", " days ago", "منذ يوم", "منذ يومين",
         " أيام", " يوم"},
        {[](auto &l, qint64 n) { return l.dateFormatterMonthsAgo(n); }, "1 month ago", " months ago", "منذ شهر",
         "منذ شهرين", " أشهر", " شهر"},
        {[](auto &l, qint64 n) { return l.dateFormatterYearsAgo(n); }, "1 year ago", " years ago", "منذ سنة",
         "منذ سنتين", " سنوات", " سنة"},
    };
    enum Arabic { One, Two, Few, ManyOrOther };
    const std::pair<qint64, Arabic> counts[] = {{0, ManyOrOther}, {1, One},           {2, Two},
                                                {3, Few},         {10, Few},          {11, ManyOrOther},
                                                {99, ManyOrOther}, {100, ManyOrOther}, {101, ManyOrOther},
                                                {103, Few}};
    for (const auto &p : plurals) {
        for (const auto &[n, form] : counts) {
            SCOPED_TRACE(n);
            const QString digits = QString::number(n);
            const QString english =
                n == 1 ? QString::fromUtf8(p.enOne) : digits + QString::fromUtf8(p.enOther);
            EXPECT_EQ(p.call(en(), n), english);
            QString arabic;
            switch (form) {
            case One: arabic = QString::fromUtf8(p.arOne); break;
            case Two: arabic = QString::fromUtf8(p.arTwo); break;
            case Few: arabic = QStringLiteral("منذ ") + digits + QString::fromUtf8(p.arFew); break;
            case ManyOrOther: arabic = QStringLiteral("منذ ") + digits + QString::fromUtf8(p.arManyOther); break;
            }
            EXPECT_EQ(p.call(ar(), n), arabic);
        }
    }
}

TEST(AppLocalizations, LoadMakesTheLocaleCurrent) {
    EXPECT_EQ(&AppLocalizations::load(QStringLiteral("ar")), &ar());
    EXPECT_EQ(AppLocalizations::current().splashScreenAppNameLabel(), QStringLiteral("نورفيلانتا"));
    AppLocalizations::load(QStringLiteral("en_US"));
    EXPECT_EQ(AppLocalizations::current().splashScreenAppNameLabel(), QStringLiteral("Norvelanta"));
    AppLocalizations::load(QStringLiteral("ar-EG"));
    EXPECT_EQ(AppLocalizations::current().commonAuto(), QStringLiteral("تلقائي"));
    // A name without a catalogue still loads, in English.
    AppLocalizations::load(QStringLiteral("fr"));
    EXPECT_EQ(AppLocalizations::current().commonAuto(), QStringLiteral("Auto"));
}

TEST(AppLocalizations, OfAWidgetLocaleUsesItsLanguage) {
    EXPECT_EQ(&AppLocalizations::of(QLocale(QLocale::Arabic, QLocale::SaudiArabia)), &ar());
    EXPECT_EQ(&AppLocalizations::of(QLocale(QLocale::English, QLocale::UnitedKingdom)), &en());
    EXPECT_EQ(AppLocalizations::of(QLocale(QLocale::French)).commonFree(), QStringLiteral("Free"));
}
