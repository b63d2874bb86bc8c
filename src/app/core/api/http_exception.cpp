/*
 * Names each failure kind and builds HttpException, whose message holds only the kind's name,
 * method, path and, when an answer came, its status. The constructor clears the in-flight data
 * from both copies of the options before it shares the response.
 */
#include "core/api/http_exception.h"

QString httpErrorKindName(HttpErrorKind kind)
{
    switch (kind) {
    case HttpErrorKind::ConnectTimeout: return QStringLiteral("connect time-out");
    case HttpErrorKind::SendTimeout: return QStringLiteral("send time-out");
    case HttpErrorKind::ReceiveTimeout: return QStringLiteral("receive time-out");
    case HttpErrorKind::BadCertificate: return QStringLiteral("bad certificate");
    case HttpErrorKind::BadResponse: return QStringLiteral("bad response");
    case HttpErrorKind::Cancelled: return QStringLiteral("cancelled");
    case HttpErrorKind::ConnectionError: return QStringLiteral("connection error");
    case HttpErrorKind::TooLarge: return QStringLiteral("answer too large");
    // Unknown leaves the switch so it shares the fallback text with any value outside the listed
    // cases.
    case HttpErrorKind::Unknown: break;
    }
    return QStringLiteral("unknown");
}

namespace {

std::string describe(HttpErrorKind kind, const RequestOptions &options, const std::optional<HttpResponse> &response)
{
    QString text = QStringLiteral("HttpException[%1] %2 %3").arg(httpErrorKindName(kind), options.method, options.path);
    if (response)
        text += QStringLiteral(" => %1").arg(response->statusCode);
    return text.toStdString();
}

} // namespace

HttpException::HttpException(HttpErrorKind kind, RequestOptions options, std::optional<HttpResponse> response)
    : std::runtime_error(describe(kind, options, response)),
      kind_(kind),
      options_(std::move(options))
{
    // Dropping inFlight here stops an exception kept after the request from also holding the
    // interceptors' in-flight data.
    options_.inFlight.reset();
    if (response) {
        response->requestOptions.inFlight.reset();
        response_ = std::make_shared<const HttpResponse>(std::move(*response));
    }
}
