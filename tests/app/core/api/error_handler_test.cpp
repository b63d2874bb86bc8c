/*
 * Checks how `ErrorHandler` turns any caught exception into a `Failure` of code and message.
 * Transport failures map to fixed negative codes with localized texts. Anything that is not an
 * `HttpException` maps to the unknown failure, -7. Error answers give their HTTP status plus the
 * server's messages, gathered by fixed rules, and bodies that break those rules give the status
 * with a generic text. `options` and `answered` build the exceptions a request would throw, with
 * `answered` giving a `BadResponse` that carries a body. Localization is global state, so each
 * test loads its language before comparing texts.
 */
#include <functional>

#include <gtest/gtest.h>

#include "core/api/error_handler.h"
#include "core/api/error_response.h"
#include "core/api/http_exception.h"
#include "core/models/json_read.h"
#include "core/models/message.h"
#include "generated/l10n/app_localizations.h"

using json = nlohmann::ordered_json;

namespace {

// A GET to /api/v1/x; the printable-form test looks for this path in `what()`.
RequestOptions options() { return RequestOptions{QStringLiteral("GET"), QStringLiteral("/api/v1/x"), {}, {}, {}}; }

// Wraps the exception in an `exception_ptr`, as a catch site would hold it.
Failure handled(const HttpException &e) { return ErrorHandler::handle(std::make_exception_ptr(e)).failure(); }

// `BadResponse` with a response attached is the only case whose body is read.
Failure answered(int status, const json &body)
{
    return handled(HttpException(HttpErrorKind::BadResponse, options(), HttpResponse{status, body, options()}));
}

// Text for an error answer whose body carries no usable message.
const QString retry = QStringLiteral("حدث خطأ ما، يرجى المحاولة مرة أخرى");
// Text for an unreadable error body, and the fallback of `errorMessage`.
const QString wrong = QStringLiteral("حدث خطأ ما");

// The tables below give the Arabic texts: the interface is in Arabic.
struct ArabicInterface {
    // Loading in the constructor lets a local `ArabicInterface` set the language at the start of a
    // test.
    ArabicInterface() { AppLocalizations::load(QStringLiteral("ar")); }
};

TEST(ErrorHandler, KindsWithoutAnAnswerMapToTheFixedFailures)
{
    const ArabicInterface arabic;
    struct Row {
        HttpErrorKind kind;
        Failure failure;
    };
    // Each kind has its own code; `BadCertificate` shares the unknown text but keeps -8, and a
    // `BadResponse` with no response attached falls to -7.
    const Row rows[] = {
        {HttpErrorKind::ConnectTimeout, {-1, "انتهى وقت الاتصال"}},
        {HttpErrorKind::SendTimeout, {-4, "انتهى وقت الارسال"}},
        {HttpErrorKind::ReceiveTimeout, {-3, "انتهى وقت الاستلام"}},
        {HttpErrorKind::BadCertificate, {-8, "خطأ غير معروف"}},
        {HttpErrorKind::BadResponse, {-7, "خطأ غير معروف"}},  // no response to read
        {HttpErrorKind::Cancelled, {-2, "تم الالغاء"}},
        {HttpErrorKind::ConnectionError, {-6, "لا يوجد اتصال بالانترنت"}},
        {HttpErrorKind::Unknown, {-7, "خطأ غير معروف"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(httpErrorKindName(row.kind).toStdString());
        EXPECT_EQ(handled(HttpException(row.kind, options())), row.failure);
    }
    // A bad response whose status is missing.
    EXPECT_EQ(answered(0, json{{"message", "x"}}), (Failure{-7, "خطأ غير معروف"}));
}

TEST(ErrorHandler, AnythingThatIsNotAnHttpFailureIsUnknown)
{
    const ArabicInterface arabic;
    const Failure unknown{-7, "خطأ غير معروف"};
    const ErrorHandler inner = ErrorHandler::handle(std::make_exception_ptr(
        HttpException(HttpErrorKind::ConnectTimeout, options())));
    // An `ErrorHandler` thrown again is not an `HttpException`, so handling it yields unknown
    // rather than its inner -1.
    EXPECT_EQ(ErrorHandler::handle(std::make_exception_ptr(inner)).failure(), unknown);
    EXPECT_EQ(ErrorHandler::handle(std::make_exception_ptr(JsonReadError("bad"))).failure(), unknown);
    EXPECT_EQ(ErrorHandler::handle(std::make_exception_ptr(42)).failure(), unknown);
    // An empty `exception_ptr` is also unknown.
    EXPECT_EQ(ErrorHandler::handle(nullptr).failure(), unknown);
    try {
        (void)MessageResponse::fromJson(json{{"message", 3}});
        ADD_FAILURE();
    } catch (...) {
        EXPECT_EQ(ErrorHandler::handle(std::current_exception()).failure(), unknown);
    }
}

TEST(ErrorHandler, ErrorBodiesGiveTheStatusAndTheServersMessages)
{
    const ArabicInterface arabic;
    struct Row {
        const char *name;
        int status;
        const char *body;
        QString message;
    };
    // A data list of strings wins over `message`, joined by "\n"; an empty list or a data object
    // falls back to `message`. In a message object, a key's list items are joined by ",\n" and
    // keys by "\n", in body order ("z" before "a") because `ordered_json` keeps insertion order. A
    // missing or non-string message gives `retry`.
    const Row rows[] = {
        {"message text", 400, R"({"message":"T"})", "T"},
        {"data list wins", 422, R"({"data":["T","U"],"message":"V"})", "T\nU"},
        {"empty data list", 401, R"({"data":[],"message":"A"})", "A"},
        {"data object", 404, R"({"data":{"x":1},"message":"T"})", "T"},
        {"message object", 422, R"({"message":{"email":["T","U"],"phone":"V"}})", "T,\nU\nV"},
        {"message object of lists", 422, R"({"message":{"name":["A"],"email":["B","C"]}})", "A\nB,\nC"},
        {"message list", 400, R"({"message":["T","U"]})", "T\nU"},
        {"map order kept", 422, R"({"message":{"z":"1","a":"2"}})", "1\n2"},
        {"no message", 500, R"({"error":"x"})", retry},
        {"message null", 500, R"({"message":null})", retry},
        {"message number", 500, R"({"message":5})", retry},
        {"message bool", 500, R"({"message":true})", retry},
        {"data not list, no message", 500, R"({"data":"T"})", retry},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The failure's code is the HTTP status itself.
        EXPECT_EQ(answered(row.status, json::parse(row.body)), (Failure{row.status, row.message}));
    }
}

TEST(ErrorHandler, UnreadableErrorBodiesStillGiveTheStatus)
{
    const ArabicInterface arabic;
    // Any body that is not an object, or that holds non-string items where strings are read, is
    // rejected whole: the status stays 502 and the text is `wrong`.
    const json bodies[] = {
        json("<html><body>502 Bad Gateway</body></html>"),  // text
        json(nullptr),                                       // no body
        json::parse(R"(["T"])"),                             // a list
        json::parse(R"({"message":[1,2]})"),
        json::parse(R"({"data":["T",3]})"),
        json::parse(R"({"message":{"email":5}})"),
        json::parse(R"({"message":{"email":["T",null]}})"),
    };
    for (const json &body : bodies) {
        SCOPED_TRACE(body.dump());
        EXPECT_EQ(answered(502, body), (Failure{502, wrong}));
    }
}

TEST(ErrorMessage, ShowsTheFailureTextOrTheThrownTextOrTheGenericOne)
{
    const ArabicInterface arabic;
    const ErrorHandler timeout =
        ErrorHandler::handle(std::make_exception_ptr(HttpException(HttpErrorKind::ReceiveTimeout, options())));
    // A thrown `ErrorHandler` shows its failure's text, and a thrown `QString` shows as is.
    EXPECT_EQ(errorMessage(std::make_exception_ptr(timeout)), QStringLiteral("انتهى وقت الاستلام"));
    EXPECT_EQ(errorMessage(std::make_exception_ptr(QStringLiteral("as is"))), QStringLiteral("as is"));
    EXPECT_EQ(errorMessage(nullptr), wrong);
    EXPECT_EQ(errorMessage(std::make_exception_ptr(std::runtime_error("x"))), wrong);
    // A raw `HttpException` that never went through `handle` gets the generic text, not its kind's
    // text.
    EXPECT_EQ(errorMessage(std::make_exception_ptr(HttpException(HttpErrorKind::Unknown, options()))), wrong);
}

// The fixed texts follow the interface's language: the table's Arabic ones
// in Arabic, English ones of the same meaning in English; the server's own
// messages are passed on as they came.
TEST(ErrorHandler, FixedTextsFollowTheInterfaceLanguage)
{
    struct Row {
        const char *name;
        std::function<Failure()> failure;
        int code;
        QString arabic;
        QString english;
    };
    // Rows hold factories, so each failure is built again after each language switch and picks up
    // the texts loaded at that moment.
    const auto kind = [](HttpErrorKind k) { return [k] { return handled(HttpException(k, options())); }; };
    const auto generic = [] { return Failure{0, errorMessage(nullptr)}; };
    const auto noMessage = [] { return answered(500, json{{"message", nullptr}}); };
    const auto unreadable = [] { return answered(502, json("<html></html>")); };
    const auto server = [] { return answered(422, json{{"message", "رسالة الخادم"}}); };
    const Row rows[] = {
        {"connect time-out", kind(HttpErrorKind::ConnectTimeout), -1, "انتهى وقت الاتصال", "The connection timed out"},
        {"send time-out", kind(HttpErrorKind::SendTimeout), -4, "انتهى وقت الارسال", "Sending timed out"},
        {"receive time-out", kind(HttpErrorKind::ReceiveTimeout), -3, "انتهى وقت الاستلام", "Receiving timed out"},
        {"bad certificate", kind(HttpErrorKind::BadCertificate), -8, "خطأ غير معروف", "Unknown error"},
        {"cancelled", kind(HttpErrorKind::Cancelled), -2, "تم الالغاء", "Cancelled"},
        {"no connection", kind(HttpErrorKind::ConnectionError), -6, "لا يوجد اتصال بالانترنت", "No internet connection"},
        {"unknown", kind(HttpErrorKind::Unknown), -7, "خطأ غير معروف", "Unknown error"},
        {"answer over the limit", kind(HttpErrorKind::TooLarge), -7, "ردّ الخادم أكبر من الحجم المسموح به",
         "The server's answer was too large"},
        {"not an HTTP failure", [] { return ErrorHandler::handle(std::make_exception_ptr(JsonReadError("x"))).failure(); },
         -7, "خطأ غير معروف", "Unknown error"},
        {"error answer without a message", noMessage, 500, retry, "Something went wrong, please try again"},
        {"unreadable error answer", unreadable, 502, wrong, "Something went wrong"},
        {"no error at all", generic, 0, wrong, "Something went wrong"},
        {"the server's message", server, 422, "رسالة الخادم", "رسالة الخادم"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Every row is checked once in Arabic, then in English.
        AppLocalizations::load(QStringLiteral("ar"));
        EXPECT_EQ(row.failure(), (Failure{row.code, row.arabic}));
        AppLocalizations::load(QStringLiteral("en"));
        EXPECT_EQ(row.failure(), (Failure{row.code, row.english}));
    }
    // What a screen shows is the failure's text.
    const ErrorHandler timeout =
        ErrorHandler::handle(std::make_exception_ptr(HttpException(HttpErrorKind::ReceiveTimeout, options())));
    // English is still loaded after the loop, so the screen text is English.
    EXPECT_EQ(errorMessage(std::make_exception_ptr(timeout)), QStringLiteral("Receiving timed out"));
}

TEST(ErrorHandler, PrintableFormsHoldNoTokenOrBody)
{
    RequestOptions sent = options();
    // A bearer token in the request's headers and a body in the response; neither may reach the
    // printable text.
    sent.setHeader("authorization", "Bearer secret-token");
    const HttpException e(HttpErrorKind::BadResponse, sent,
                          HttpResponse{422, json{{"message", "body-text"}}, sent});
    const std::string text = e.what();
    EXPECT_EQ(text.find("secret-token"), std::string::npos);
    EXPECT_EQ(text.find("body-text"), std::string::npos);
    // The path is still printed, so the text stays useful for tracing.
    EXPECT_NE(text.find("/api/v1/x"), std::string::npos);
    const ErrorHandler handled = ErrorHandler::handle(std::make_exception_ptr(e));
    // The handler's own `what()` also leaves the body out.
    EXPECT_EQ(std::string(handled.what()).find("body-text"), std::string::npos);
}

} // namespace
