// What features/checkout shows: the checkout with its quote and a way to
// pay chosen, the manual transfer with its details and a picked receipt,
// the payment page refusing an address, and the two payment results, one
// with both ways to pay that an order can bring.

#include "features/checkout/presentation/checkout_screen.h"
#include "features/checkout/presentation/checkout_sections.h"
#include "core/widgets/app_buttons.h"
#include "features/checkout/presentation/manual_payment_screen.h"
#include "features/checkout/presentation/online_payment_notifier.h"
#include "features/checkout/presentation/payment_methods_bottom_sheet.h"
#include "features/checkout/presentation/payment_success_screen.h"
#include "features/checkout/presentation/payment_under_review_screen.h"
#include "features/checkout/presentation/payment_webview_screen.h"
#include "features/global_config/presentation/providers/global_config_notifier.h"
#include "features/localization/presentation/localization_notifier.h"
#include "fixed_site_settings.h"
#include "gallery.h"
#include "sample_courses.h"
#include "sample_images.h"
#include "screen_host.h"
#include "support/course_test_support.h"

#include <QLineEdit>
#include <QTimer>

namespace {

// The page's language as the stored choice, for what reads it there.
class PageLanguage final : public LocalizationNotifier {
public:
    explicit PageLanguage(QString code) : m_code(std::move(code)) {}
    // The state is always the code passed at construction, so whatever reads the stored language
    // choice sees the page's language and nothing changes it later.
    QString build() override { return m_code; }

private:
    QString m_code;
};

// Only an exact "ar" counts as Arabic; every other code, the empty one included, takes the English
// texts.
bool isArabic(const QString &code) {
    return code == QStringLiteral("ar");
}

const gallery::Registrar checkout{
    {QStringLiteral("checkout"), [](state::Container &, const QString &code) {
         const bool arabic = isArabic(code);
         // The course's slug is the same in both languages; only its title and instructor name
         // follow the page's language.
         auto json = course_test::courseJson("data-structures-101", arabic ? "هياكل البيانات ١٠١" : "Data Structures 101",
                                             arabic ? "م. منى عادل" : "Eng. Mona Adel");
         // The cover is pointed at the gallery's sample banner before parsing, so the course built
         // below carries it.
         json["cover"] = gallery::sampleImageUrl(QStringLiteral("banner.png")).toStdString();
         // The course is parsed once per page and captured by the factory as a shared pointer to
         // const, so the screen receives it without a second parse.
         const std::shared_ptr<const Course> course = Course::fromJson(json);
         return new gallery::ScreenHost(
             true,
             [course](state::Container &c) {
                 auto *screen = new CheckoutScreen(c, course);
                 // A way to pay is chosen before the page is shown, so the checkout appears with
                 // online payment already picked rather than with nothing chosen.
                 screen->choose(PaymentOptionMethod::online);
                 return screen;
             },
             {gallery::sampleCourses(code)});
     },
     gallery::Shape::screen, gallery::shortAndWideWindows()}};

// A coupon applied: the discount row with its minus, the coupon shown.
const gallery::Registrar checkoutWithCoupon{
    {QStringLiteral("checkout_coupon"), [](state::Container &, const QString &code) {
         // The course is built exactly as on the plain checkout page; only the coupon step below
         // differs.
         const bool arabic = isArabic(code);
         auto json = course_test::courseJson("data-structures-101", arabic ? "هياكل البيانات ١٠١" : "Data Structures 101",
                                             arabic ? "م. منى عادل" : "Eng. Mona Adel");
         json["cover"] = gallery::sampleImageUrl(QStringLiteral("banner.png")).toStdString();
         const std::shared_ptr<const Course> course = Course::fromJson(json);
         return new gallery::ScreenHost(
             true,
             [course](state::Container &c) {
                 auto *screen = new CheckoutScreen(c, course);
                 screen->choose(PaymentOptionMethod::online);
                 // Once the first quote is in.
                 QTimer::singleShot(0, screen, [screen] {
                     // The code is typed into the field before the click, so applying reads
                     // "SAVE20"; the timer is parented to the screen, so it is dropped if the
                     // screen is deleted first.
                     screen->couponSection()->field()->setText(QStringLiteral("SAVE20"));
                     screen->couponSection()->applyButton()->click();
                 });
                 // Unlike the plain checkout page, this one is registered with no window list.
                 return screen;
             },
             {gallery::sampleCourses(code)});
     },
     gallery::Shape::screen}};

const gallery::Registrar manualPayment{
    {QStringLiteral("manual_payment"), [](state::Container &, const QString &code) {
         const bool arabic = isArabic(code);
         GlobalConfigResponse settings;
         // One detail has a value and the other has std::nullopt, so the page shows a detail with
         // something to copy next to one that is only an instruction.
         settings.data.paymentTransactionDetails = {
             {QStringLiteral("InstaPay ID"), QStringLiteral("norvelanta@instapay")},
             {arabic ? QStringLiteral("تحويل بنكي: اطلب رقم الحساب من الدعم")
                     : QStringLiteral("Bank transfer: ask support for the account number"),
              std::nullopt}};
         // The course name follows the page's language, while the slug, image and coupon code stay
         // the same in both languages.
         ManualPaymentArgs args{QStringLiteral("data-structures-101"), gallery::sampleImageUrl(QStringLiteral("banner.png")),
                                arabic ? QStringLiteral("هياكل البيانات ١٠١") : QStringLiteral("Data Structures 101"),
                                456, QStringLiteral("SAVE20")};
         return new gallery::ScreenHost(
             true,
             [args](state::Container &c) {
                 auto *screen = new ManualPaymentScreen(c, args);
                 // The receipt path is set directly, as if a file had been picked, so the page
                 // shows its state with a receipt chosen.
                 screen->setReceipt(QStringLiteral("/home/learner/Pictures/transfer-receipt.png"));
                 return screen;
             },
             {globalConfigNotifierProvider.overrideWith(
                 [settings] { return std::make_unique<gallery::FixedSiteSettings>(settings); })});
     },
     gallery::Shape::screen, gallery::shortAndWideWindows()}};

const gallery::Registrar paymentMethods{
    {QStringLiteral("payment_methods_sheet"), [](state::Container &, const QString &code) {
         // The override ignores both arguments and answers every request with the same three
         // methods.
         const auto methods = paymentMethodsProvider.overrideWith([](state::Ref, QString) -> QCoro::Task<PaymentMethodsResponse> {
             // Each method is built from an id, its English and Arabic names, a redirect flag and
             // a logo file name, which is turned into a sample image address.
             const auto method = [](qint64 id, const char *en, const char *ar, bool redirect, const char *logo) {
                 return PaymentMethodModel{id, QString::fromUtf8(en), QString::fromUtf8(ar), redirect,
                                           gallery::sampleImageUrl(QString::fromLatin1(logo))};
             };
             PaymentMethodsResponse answer;
             // Only the bank card has its redirect flag set; the outlet and wallet methods do not.
             answer.data = PaymentMethodData{QList<PaymentMethodModel>{
                 method(2, "Bank card", "بطاقة بنكية", true, "avatar_1.png"),
                 method(3, "Pay at an outlet (Fawry)", "الدفع في منافذ فوري", false, "avatar_2.png"),
                 method(4, "Mobile wallet", "محفظة إلكترونية", false, "avatar_3.png")}};
             co_return answer;
         });
         // The code is copied so the language override can capture it by value and keep it after
         // this function returns.
         const QString language = code;
         return new gallery::ScreenHost(
             true,
             [](state::Container &c) {
                 // The sheet is built with a fixed course slug, no value for its optional argument
                 // and an empty last argument.
                 auto *sheet = new PaymentMethodsBottomSheet(c, QStringLiteral("data-structures-101"), std::nullopt, {});
                 // Once the list is in.
                 QTimer::singleShot(0, sheet, [sheet] { sheet->choose(PaymentMethodsBottomSheet::kWalletMethodId); });
                 return sheet;
             },
             {methods, localizationNotifierProvider.overrideWith([language] {
                  return std::make_unique<PageLanguage>(language);
              })});
     }}};

// The browser itself is not drawn offscreen; an address it refuses is.
const gallery::Registrar paymentWebview{
    {QStringLiteral("payment_webview_refused"), [](state::Container &, const QString &) {
         return new gallery::ScreenHost(true, [](state::Container &c) {
             // The address has an ftp scheme, which the page refuses, so the refusal is what gets
             // drawn.
             return new PaymentWebviewScreen(c, QStringLiteral("ftp://gateway.example/pay"));
         });
     }}};

const gallery::Registrar paymentSuccess{
    {QStringLiteral("payment_success"), [](state::Container &, const QString &code) {
         // Only the course name follows the language; the slug passed with it is the same for
         // both.
         const QString name = code == QStringLiteral("ar") ? QStringLiteral("هياكل البيانات ١٠١")
                                                           : QStringLiteral("Data Structures 101");
         return new gallery::ScreenHost(false, [name](state::Container &c) {
             return new PaymentSuccessScreen(c, PaymentSuccessArgs{name, QStringLiteral("data-structures-101")});
         });
     }}};

const gallery::Registrar paymentUnderReview{
    {QStringLiteral("payment_under_review"), [](state::Container &, const QString &code) {
         // The message, slug and both ways to pay are set one field at a time, so a Fawry code and
         // a wallet appear together on the one page.
         PaymentUnderReviewArgs args;
         args.message = code == QStringLiteral("ar") ? QStringLiteral("ادفع بكود فوري قبل انتهاء صلاحيته.")
                                                     : QStringLiteral("Pay with the reference code before it expires.");
         args.courseSlug = QStringLiteral("calculus-1");
         // The Fawry entry takes a reference code and an expiry time written as a text timestamp.
         args.fawry = Fawry{QStringLiteral("90007001004"), QStringLiteral("2026-12-17 17:20:00")};
         // The wallet entry takes a numeric id and a name.
         args.wallet = Wallet{7000007, QStringLiteral("demo-wallet")};
         return new gallery::ScreenHost(false,
                                        [args](state::Container &c) { return new PaymentUnderReviewScreen(c, args); });
     }}};

} // namespace
