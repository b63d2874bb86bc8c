#pragma once

#include <QString>

// A failure as screens show it: a code (negative for the client's own
// failures, else the HTTP status) and a message.
struct Failure {
    int code = 0;
    QString message;

    bool operator==(const Failure &) const = default;
};

// The fixed failures of the HTTP client; their texts are Arabic in both
// languages of the interface.
namespace Failures {
Failure connectTimeout();
Failure cancelled();
Failure receiveTimeout();
Failure sendTimeout();
Failure noInternetConnection();
Failure unknown();
Failure badCertificate();
} // namespace Failures
