/*
 * Serves the demo checkout. A POST checks the course, the coupon and the payment way against the
 * catalogue ledger. It then enrols the learner at once, records a pending enrolment, or opens an
 * invoice for a card payment. Card invoices sit in one shared Invoices list that the gateway's
 * HTML routes read and settle, so a card enrolment happens only when that page's Pay form is
 * posted. One fixed table of methods feeds the method lookup, the payment-methods listing and the
 * SVG logos under /storage/payment/.
 */
#include "seed/checkout.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "language.h"
#include "seed/accounts.h"
#include "seed/catalogue.h"
#include "support/fixture_server.h"

namespace norvelanta::demo {
namespace {

using Json = nlohmann::ordered_json;
using fixture::Reply;
using fixture::Request;

// One payment way of the gateway. Its id is compared with the payment_method_id field and
// DemoCheckout's constants. `logo` names both the SVG file and the key the logo route matches.
struct Method {
    int id;
    Text name;
    bool redirect;
    const char *logo;
    const char *colour;
};

// The listing returns the methods in this order. The logo route returns the first entry whose logo
// matches.
const Method methods[] = {
    {DemoCheckout::cardMethod, {"Bank card", "بطاقة بنكية"}, true, "card", "#1E3A8A"},
    {DemoCheckout::referenceMethod, {"Pay at an outlet (Fawry)", "الدفع في منافذ فوري"}, false, "outlet", "#D97706"},
    {DemoCheckout::walletMethod, {"Mobile wallet", "محفظة إلكترونية"}, false, "wallet", "#059669"},
};

// The card payments waiting on the gateway's page, by invoice. The page
// is opened without the app's headers, so the invoice names who pays.
struct Invoice {
    // Held by value, so the confirm route can enrol this account without any session on the
    // request.
    SignedInAccount account;
    std::string slug;
};

// One instance is shared by the checkout and gateway routes. Each method takes the mutex, so
// opening, finding and settling never interleave.
class Invoices {
public:
    std::string open(const SignedInAccount &account, const std::string &slug) {
        std::lock_guard lock(mutex_);
        // The counter belongs to the list, not to the account, so ids stay unique. For example,
        // account 7 opening the run's third invoice gets "inv-7-3".
        const std::string id = "inv-" + std::to_string(account.id) + "-" + std::to_string(++next_);
        open_[id] = Invoice{account, slug};
        return id;
    }
    // The invoice, taken off the list; nothing for one unknown or settled.
    std::optional<Invoice> settle(const std::string &id) {
        std::lock_guard lock(mutex_);
        const auto it = open_.find(id);
        if (it == open_.end()) return std::nullopt;
        // The invoice is copied out before erasing. A second settle of the same id then finds
        // nothing, so one invoice enrols at most once.
        Invoice invoice = it->second;
        open_.erase(it);
        return invoice;
    }
    // Looks without removing, so reloading the card page keeps the invoice open.
    std::optional<Invoice> find(const std::string &id) {
        std::lock_guard lock(mutex_);
        const auto it = open_.find(id);
        return it == open_.end() ? std::nullopt : std::optional(it->second);
    }

private:
    std::mutex mutex_;
    // Only grows, and is incremented before use, so the first id ends in "-1".
    long long next_ = 0;
    std::map<std::string, Invoice> open_;
};

// Escapes &, <, > and double quotes, one character at a time, so an already produced entity is
// never escaped again.
std::string htmlEscaped(const std::string &text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// Wraps a body in a small styled HTML document. Only the title is escaped here, so callers escape
// any dynamic text in the body.
Reply page(const std::string &title, const std::string &body) {
    Reply reply = Reply::text("<!doctype html><html><head><meta charset=\"utf-8\"><title>" + htmlEscaped(title) +
                              "</title><style>body{font-family:sans-serif;max-width:420px;margin:40px auto;"
                              "padding:0 16px;color:#212121}button,a.button{display:block;width:100%;box-sizing:border-box;"
                              "margin:12px 0;padding:12px;border-radius:10px;font-size:16px;text-align:center;"
                              "text-decoration:none;border:0}button{background:#754FFE;color:#fff}"
                              "a.button{background:#EDEBEB;color:#212121}</style></head><body>" +
                              body + "</body></html>");
    reply.contentType = "text/html; charset=utf-8";
    return reply;
}

// Builds an absolute redirect on the request's own origin.
Reply redirectTo(const Request &request, const std::string &path) {
    return Reply::redirect(originOf(request) + path);
}

// The gateway's card page: "Pay" enrols and leads to ".../success",
// "Cancel" to ".../fail"; either ends the payment in the app.
void registerGatewayRoutes(fixture::Server &server, std::shared_ptr<CatalogueLedger> catalogue,
                           std::shared_ptr<Invoices> invoices) {
    // Because find only sees open invoices, unknown, paid and cancelled ids all get the "no longer
    // open" page.
    server.onPrefix("GET", "/pay/invoice/", [invoices](const Request &, const std::string &id) {
        const std::optional<Invoice> invoice = invoices->find(id);
        if (!invoice) return page("Payment", "<h2>This payment is no longer open.</h2>");
        return page("Demo gateway", "<h2>Demo card payment</h2><p>Course: " + htmlEscaped(invoice->slug) +
                                        "</p><p>No card is charged: this page stands for the gateway.</p>"
                                        "<form method=\"post\" action=\"/pay/confirm/" + htmlEscaped(id) +
                                        "\"><button id=\"pay\" type=\"submit\">Pay</button></form>"
                                        "<a class=\"button\" id=\"cancel\" href=\"/pay/cancel/" + htmlEscaped(id) +
                                        "\">Cancel</a>");
    });
    // The invoice is settled before enrolling. It leaves the list first, so a repeated POST goes
    // to the fail page instead of enrolling twice.
    server.onPrefix("POST", "/pay/confirm/", [catalogue, invoices](const Request &request, const std::string &id) {
        const std::optional<Invoice> invoice = invoices->settle(id);
        if (!invoice) return redirectTo(request, "/pay/fail/" + id);
        catalogue->enrol(invoice->account, invoice->slug, "confirmed", "paid");
        return redirectTo(request, "/pay/success/" + id);
    });
    // The settle result is ignored: cancelling an unknown or already settled invoice still lands
    // on the fail page.
    server.onPrefix("GET", "/pay/cancel/", [invoices](const Request &request, const std::string &id) {
        (void)invoices->settle(id);
        return redirectTo(request, "/pay/fail/" + id);
    });
    // The two end pages never look up the id; the outcome is carried by the path alone.
    server.onPrefix("GET", "/pay/success/", [](const Request &, const std::string &) {
        return page("Payment", "<h2>Payment received.</h2>");
    });
    server.onPrefix("GET", "/pay/fail/", [](const Request &, const std::string &) {
        return page("Payment", "<h2>The payment was cancelled.</h2>");
    });
}

// Compares text, since the form field arrives as text. Spaces or a leading zero make it miss, and
// an empty id matches nothing and yields null.
const Method *methodById(const std::string &id) {
    for (const Method &m : methods)
        if (std::to_string(m.id) == id) return &m;
    return nullptr;
}

// Only a plain form field counts. A missing part, or one carrying a filename, gives nothing.
std::optional<std::string> field(const Request &request, const char *name) {
    const fixture::Part *part = request.part(name);
    if (!part || !part->filename.empty()) return std::nullopt;
    return part->content;
}

// The validation answer of one field, as the backend gives it.
Reply invalid(const Request &request, const char *key, const Text &text) {
    // The shape is {"message":{key:[text]}}, with the field's message inside an array, under
    // status 422.
    return Reply::json(Json{{"message", {{key, {text.in(request)}}}}}.dump(), 422);
}

// The success envelope. `data` may be null, as for a free enrolment.
Reply ordered(const Request &request, const Text &text, Json data) {
    return Reply::json(Json{{"success", true}, {"message", text.in(request)}, {"data", std::move(data)}}.dump());
}

// A reference of eleven digits and its expiry two days on, as the gateway
// writes it.
Json referenceJson(int account) {
    // A single serial is shared by all accounts, under its own lock.
    static std::mutex mutex;
    static long long next = 0;
    long long serial;
    {
        std::lock_guard lock(mutex);
        serial = ++next;
    }
    // The expiry is 48 hours from now, written in UTC by gmtime_r.
    const std::time_t at = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now() + std::chrono::hours(48));
    std::tm parts{};
    gmtime_r(&at, &parts);
    char expiry[32];
    std::strftime(expiry, sizeof expiry, "%Y-%m-%d %H:%M:%S", &parts);
    // Worked example: account 7 with serial 1234 gives 90000000000 + 7000 + 234 = 90000007234.
    // Only the serial's last three digits are kept, so one account's codes repeat every thousand
    // references.
    const std::string code = std::to_string(90000000000LL + account * 1000LL + serial % 1000);
    return {{"fawryCode", code}, {"expireDate", expiry}};
}

const Text courseInvalid{"The selected course is invalid.", "الدورة المحددة غير صالحة."};
// Used both for an unknown payment_slug and for an unknown payment_method_id.
const Text slugInvalid{"The selected payment method is invalid.", "طريقة الدفع المحددة غير صالحة."};
const Text couponInvalid{"The coupon code is invalid or has expired.", "كود الخصم غير صالح أو منتهي الصلاحية."};
const Text alreadyEnrolled{"You are already enrolled in this course, or its payment is under review.",
                           "أنت مسجل بالفعل في هذه الدورة، أو أن الدفع قيد المراجعة."};

// The course checks come before the payment way. No sale means an unknown course; a sale without a
// total means an unknown coupon; then comes the enrolled check. So a bad course is reported ahead
// of a bad payment_slug.
Reply checkout(CatalogueLedger &catalogue, Invoices &invoices, const SignedInAccount &account,
               const Request &request) {
    // A missing course_slug becomes the empty string and goes to the ledger like any other slug.
    const std::string slug = field(request, "course_slug").value_or("");
    const std::optional<std::string> coupon = field(request, "coupon");
    const std::optional<CourseSale> sale = catalogue.sale(account, slug, coupon);
    if (!sale) return invalid(request, "course_slug", courseInvalid);
    if (!sale->total) return invalid(request, "coupon", couponInvalid);
    if (sale->alreadyEnrolled) return Reply::message(alreadyEnrolled.in(request), 422);

    const std::string way = field(request, "payment_slug").value_or("");
    // A free checkout needs a total of zero after the coupon, as a whole-price-off coupon gives.
    // Any positive total is refused.
    if (way == "free_payment") {
        if (*sale->total > 0)
            return Reply::message(Text{"This course is not free.", "هذه الدورة ليست مجانية."}.in(request), 422);
        catalogue.enrol(account, slug, "confirmed", "paid");
        return ordered(request, {"You are now enrolled in the course.", "تم تسجيلك في الدورة."}, nullptr);
    }
    if (way == "manual_transfer") {
        // The receipt must be an uploaded file with content; a plain text field named receipt does
        // not count.
        const fixture::Part *receipt = request.part("receipt");
        if (!receipt || receipt->filename.empty() || receipt->content.empty())
            return invalid(request, "receipt", {"The receipt field is required.", "صورة الإيصال مطلوبة."});
        // A pending enrolment. The ledger's sale reports "under review" as alreadyEnrolled, so a
        // second checkout of this course is refused.
        catalogue.enrol(account, slug, "pending", "pending");
        return ordered(request,
                       {"Your transfer receipt was received. We will review it and notify you.",
                        "تم استلام إيصال التحويل. سنراجعه ونبلغك بالنتيجة."},
                       {{"status", "pending"}});
    }
    // Every other way must be the gateway slug; anything else, empty included, gets the field
    // error.
    if (way != "fawaterak") return invalid(request, "payment_slug", slugInvalid);

    const Method *method = methodById(field(request, "payment_method_id").value_or(""));
    if (!method) return invalid(request, "payment_method_id", slugInvalid);
    // Card is the only method that opens an invoice; its enrolment happens later, in the gateway's
    // confirm route.
    if (method->id == DemoCheckout::cardMethod) {
        // Paying happens on the gateway's page; the enrolment waits for it.
        return ordered(request, {"Continue to the payment page.", "تابع إلى صفحة الدفع."},
                       {{"status", "pending"},
                        {"payment_url", originOf(request) + "/pay/invoice/" + invoices.open(account, slug)}});
    }
    if (method->id == DemoCheckout::walletMethod) {
        const std::string number = field(request, "mobile_wallet_number").value_or("");
        // "01012345678" passes, while "1012345678" (ten digits) and "02012345678" fail. The
        // unsigned char parameter keeps isdigit defined for bytes above 127.
        const bool digits = number.size() == 11 && number.rfind("01", 0) == 0 &&
                            std::all_of(number.begin(), number.end(), [](unsigned char c) { return std::isdigit(c); });
        if (!digits)
            return invalid(request, "mobile_wallet_number",
                           {"The mobile wallet number must be 11 digits starting with 01.",
                            "يجب أن يتكون رقم المحفظة من 11 رقمًا يبدأ بـ 01."});
        catalogue.enrol(account, slug, "pending", "pending");
        return ordered(request,
                       {"A payment request was sent to your mobile wallet.", "تم إرسال طلب دفع إلى محفظتك."},
                       {{"status", "pending"},
                        {"wallet", {{"meezaReference", 7000000 + account.id}, {"meezaQrCode", "demo-wallet-" + slug}}}});
    }
    // Any remaining method is the reference-code one, because methodById only returns entries of
    // the table.
    catalogue.enrol(account, slug, "pending", "pending");
    return ordered(request, {"Pay with the reference code before it expires.", "ادفع بكود فوري قبل انتهاء صلاحيته."},
                   {{"status", "pending"}, {"fawry", referenceJson(account.id)}});
}

// Every logo is the same card outline; only the fill colour differs per method.
std::string logoSvg(const Method &m) {
    return std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"48\" height=\"48\" viewBox=\"0 0 48 48\">") +
           "<rect width=\"48\" height=\"48\" rx=\"10\" fill=\"" + m.colour + "\"/>" +
           "<rect x=\"10\" y=\"16\" width=\"28\" height=\"16\" rx=\"3\" fill=\"none\" stroke=\"#FFFFFF\" stroke-width=\"3\"/>" +
           "</svg>";
}

} // namespace

// Makes the one Invoices list shared by the checkout and gateway closures. The server is captured
// by pointer, so it must outlive its routes.
void registerCheckoutRoutes(fixture::Server &server, std::shared_ptr<CatalogueLedger> catalogue) {
    fixture::Server *self = &server;
    auto invoices = std::make_shared<Invoices>();
    server.on("POST", "/api/v1/payment/checkout", [self, catalogue, invoices](const Request &request) {
        // Without a live session the checkout answers unauthenticated before reading any field.
        const auto account = signedInAccount(*self, request);
        if (!account) return unauthenticated(request);
        return checkout(*catalogue, *invoices, *account, request);
    });
    registerGatewayRoutes(server, catalogue, invoices);

    server.on("GET", "/api/v1/payment/checkout/payment-methods", [](const Request &request) {
        // Only the gateway slug has a method list; a missing or different payment_slug gets the
        // 422 field answer.
        if (request.queryValue("payment_slug") != std::optional<std::string>("fawaterak"))
            return invalid(request, "payment_slug", slugInvalid);
        Json list = Json::array();
        for (const Method &m : methods) {
            list.push_back({{"payment_method_id", m.id},
                            {"name_en", m.name.en},
                            {"name_ar", m.name.ar},
                            {"redirect", m.redirect},
                            {"logo", originOf(request) + "/storage/payment/" + m.logo + ".svg"}});
        }
        return Reply::json(Json{{"data", {{"gateway", "fawaterak"}, {"methods", list}}}}.dump());
    });

    // Answers names such as "card.svg" built from the table's logos; any other name gets a 404.
    server.onPrefix("GET", "/storage/payment/", [](const Request &, const std::string &name) {
        for (const Method &m : methods) {
            if (name == std::string(m.logo) + ".svg") {
                Reply reply = Reply::text(logoSvg(m));
                reply.contentType = "image/svg+xml";
                return reply;
            }
        }
        return Reply::message("Not found.", 404);
    });
}

} // namespace norvelanta::demo
