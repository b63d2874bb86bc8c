#pragma once

#include <QString>

// A failure as screens show it: a code (negative for the client's own
// failures, else the HTTP status) and a message.
struct Failure {
    int code = 0;
    QString message;

    bool operator==(const Failure &) const = default;
};

// The fixed failures of the HTTP client, in the interface's language (the
// language last loaded into the catalogue; Arabic before any is).
namespace Failures {
Failure connectTimeout();
Failure cancelled();
Failure receiveTimeout();
Failure sendTimeout();
Failure noInternetConnection();
Failure unknown();
// An answer over the body limit: still -7, told as what it is.
Failure answerTooLarge();
Failure badCertificate();
// No secure store answered, so a new session could not be kept.
Failure noKeyringAnswered();
} // namespace Failures

// The fixed texts for an error nothing else describes, in the same language.
enum class FailureText {
    SomethingWentWrong,          // an error that is no failure of ours
    SomethingWentWrongTryAgain,  // an error answer without a usable message
};
QString failureText(FailureText which);
