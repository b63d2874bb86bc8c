// What features/checkout shows so far: the two payment results, one with
// both ways to pay that an order can bring.

#include "features/checkout/presentation/payment_success_screen.h"
#include "features/checkout/presentation/payment_under_review_screen.h"
#include "gallery.h"
#include "screen_host.h"

namespace {

const gallery::Registrar paymentSuccess{
    {QStringLiteral("payment_success"), [](state::Container &, const QString &code) {
         const QString name = code == QStringLiteral("ar") ? QStringLiteral("هياكل البيانات ١٠١")
                                                           : QStringLiteral("Data Structures 101");
         return new gallery::ScreenHost(false, [name](state::Container &c) {
             return new PaymentSuccessScreen(c, PaymentSuccessArgs{name, QStringLiteral("data-structures-101")});
         });
     }}};

const gallery::Registrar paymentUnderReview{
    {QStringLiteral("payment_under_review"), [](state::Container &, const QString &code) {
         PaymentUnderReviewArgs args;
         args.message = code == QStringLiteral("ar") ? QStringLiteral("ادفع بكود فوري قبل انتهاء صلاحيته.")
                                                     : QStringLiteral("Pay with the reference code before it expires.");
         args.courseSlug = QStringLiteral("calculus-1");
         args.fawry = Fawry{QStringLiteral("90007001004"), QStringLiteral("2026-12-17 17:20:00")};
         args.wallet = Wallet{7000007, QStringLiteral("demo-wallet")};
         return new gallery::ScreenHost(false,
                                        [args](state::Container &c) { return new PaymentUnderReviewScreen(c, args); });
     }}};

} // namespace
