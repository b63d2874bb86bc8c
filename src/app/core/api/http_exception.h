#pragma once

#include <optional>
#include <stdexcept>

#include "core/api/http_types.h"

// How a request failed, as the failure table tells the kinds apart.
enum class HttpErrorKind {
    ConnectTimeout,
    SendTimeout,  // never raised here: no send time-out is set
    ReceiveTimeout,
    BadCertificate,
    BadResponse,  // an answer outside 200-299; it carries the response
    Cancelled,
    ConnectionError,
    Unknown,
};

QString httpErrorKindName(HttpErrorKind kind);

// The failure of a request. Its text names the kind, method, path and status
// only: never a header, token or body.
class HttpException : public std::runtime_error {
public:
    HttpException(HttpErrorKind kind, RequestOptions options, std::optional<HttpResponse> response = std::nullopt);

    HttpErrorKind kind() const { return kind_; }
    const RequestOptions &requestOptions() const { return options_; }
    const std::optional<HttpResponse> &response() const { return response_; }

private:
    HttpErrorKind kind_;
    RequestOptions options_;
    std::optional<HttpResponse> response_;
};
