/*
 * Turns whatever a repository caught into one ErrorHandler that carries a Failure. handle logs the
 * error's text through describe and then rethrows the pointer to sort it by type. An HttpException
 * goes through translate, which maps its kind to a fixed failure, or reads the body of an error
 * answer through ErrorResponse. errorMessage later picks the text to show from a pointer to the
 * thrown value.
 */
#include "core/api/error_handler.h"

#include "core/api/error_response.h"
#include "core/api/http_exception.h"
#include "core/services/secure_store.h"
#include "core/models/json_read.h"
#include "core/utils/logger.h"
#include "core/utils/shown_text.h"

namespace {

QString somethingWentWrong()
{
    return failureText(FailureText::SomethingWentWrong);
}

Failure fromBadResponse(const HttpException &error)
{
    const HttpResponse *response = error.response();
    // No answer, or a status of 0, leaves nothing to show: this becomes the unknown failure, not a
    // failure with code 0.
    if (!response || response->statusCode == 0)
        return Failures::unknown();
    try {
        // Shown in a snack bar: however many messages come, one short text.
        return {response->statusCode,
                shownText(ErrorResponse::fromJson(response->data).messages.join(QLatin1Char('\n')),
                          jsonread::kParagraphLimit)};
    } catch (const ErrorResponseReadError &) {
        // A body we cannot read (an HTML proxy page, nothing at all) still
        // leaves as this failure type, with the answer's status.
        return {response->statusCode, somethingWentWrong()};
    }
}

Failure translate(const HttpException &error)
{
    // Each kind is named, so a kind added later without its own case falls to the unknown failure
    // below.
    switch (error.kind()) {
    case HttpErrorKind::ConnectTimeout: return Failures::connectTimeout();
    case HttpErrorKind::SendTimeout: return Failures::sendTimeout();
    case HttpErrorKind::ReceiveTimeout: return Failures::receiveTimeout();
    case HttpErrorKind::BadCertificate: return Failures::badCertificate();
    case HttpErrorKind::BadResponse: return fromBadResponse(error);
    case HttpErrorKind::Cancelled: return Failures::cancelled();
    case HttpErrorKind::ConnectionError: return Failures::noInternetConnection();
    case HttpErrorKind::TooLarge: return Failures::answerTooLarge();
    case HttpErrorKind::Unknown: break;
    }
    return Failures::unknown();
}

QString describe(const std::exception_ptr &error)
{
    // std::rethrow_exception needs a non-empty pointer, so the empty case is answered first.
    if (!error)
        return QStringLiteral("(no error)");
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (const QString &text) {
        return text;
    } catch (...) {
        return QStringLiteral("(a value that is not an exception)");
    }
}

} // namespace

ErrorHandler::ErrorHandler(Failure failure)
    : failure_(std::move(failure)), what_("ErrorHandler[" + std::to_string(failure_.code) + "]")
{
}

ErrorHandler ErrorHandler::handle(std::exception_ptr error)
{
    // The log line comes first, so even an error that ends up as the unknown failure leaves its
    // text behind.
    Logger::e(describe(error));
    if (!error)
        return ErrorHandler(Failures::unknown());
    try {
        std::rethrow_exception(error);
    } catch (const HttpException &e) {
        // Any value thrown from further down, an earlier ErrorHandler included, goes to the
        // unknown failure.
        return ErrorHandler(translate(e));
    } catch (const SecureStoreUnavailableError &) {
        return ErrorHandler(Failures::noKeyringAnswered());
    } catch (...) {
        return ErrorHandler(Failures::unknown());
    }
}

QString errorMessage(std::exception_ptr error)
{
    if (!error)
        return somethingWentWrong();
    try {
        std::rethrow_exception(error);
    } catch (const ErrorHandler &e) {
        return e.failure().message;
    } catch (const QString &text) {
        return text;
    } catch (...) {
        return somethingWentWrong();
    }
}
