#pragma once

#include <QString>

// "register" is a C++ keyword, hence the trailing underscore.
enum class OtpType { forgetPassword, register_ };

// Argument of "/otp".
struct OtpArgs {
    QString message; // the server's message from the request that sent the code
    QString email;   // the address the code went to, as the flow that sent it holds it
    OtpType type = OtpType::forgetPassword;

    bool operator==(const OtpArgs &) const = default;
};
