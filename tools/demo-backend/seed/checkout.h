#pragma once

#include <memory>

namespace norvelanta::fixture {
class Server;
}

namespace norvelanta::demo {

class CatalogueLedger;

// The gateway's payment methods, for the README and the tests.
struct DemoCheckout {
    static constexpr int cardMethod = 2;       // pays in the gateway's page
    static constexpr int referenceMethod = 3;  // a reference to pay at an outlet
    static constexpr int walletMethod = 4;     // a code sent to a mobile wallet
};

// Orders, in the request's language, for a live session only (else 401):
//   POST /api/v1/payment/checkout (multipart: course_slug, payment_slug,
//        coupon, payment_method_id, mobile_wallet_number, receipt)
//        "free_payment" enrols in a free course or one the coupon makes
//        free, else 422; "manual_transfer" needs a receipt and leaves the
//        enrolment and its payment pending; "fawaterak" by method: the card
//        gives the address of the gateway's page, the reference method a
//        reference and the wallet method (which needs the number) a wallet,
//        both pending.
//   The gateway's page, opened without the app's headers:
//   GET  /pay/invoice/{id} with "Pay" (POST /pay/confirm/{id}: enrols, then
//        302 to /pay/success/{id}) and "Cancel" (GET /pay/cancel/{id}: 302
//        to /pay/fail/{id}).
//   GET  /api/v1/payment/checkout/payment-methods?payment_slug=fawaterak
//   GET  the method logos under /storage/payment/
void registerCheckoutRoutes(fixture::Server &server, std::shared_ptr<CatalogueLedger> catalogue);

} // namespace norvelanta::demo
