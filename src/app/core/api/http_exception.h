#pragma once

#include <memory>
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
    TooLarge,  // the answer's body is over the consumer's limit
    Unknown,
};

QString httpErrorKindName(HttpErrorKind kind);

// The failure of a request. Its text names the kind, method, path and status
// only: never a header, token or body. The answer it carries is shared, not
// copied, when the exception is (throwing and catching copy it), so a large
// body costs nothing on the failure path.
class HttpException : public std::runtime_error {
public:
    HttpException(HttpErrorKind kind, RequestOptions options, std::optional<HttpResponse> response = std::nullopt);

    HttpErrorKind kind() const { return kind_; }
    const RequestOptions &requestOptions() const { return options_; }
    // Null unless the server answered.
    const HttpResponse *response() const { return response_.get(); }

private:
    HttpErrorKind kind_;
    RequestOptions options_;
    std::shared_ptr<const HttpResponse> response_;
};
