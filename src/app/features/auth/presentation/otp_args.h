#pragma once

#include <QString>

// "register" is a C++ keyword, hence the trailing underscore.
enum class OtpType { forgetPassword, register_ };

// Argument of "/otp".
struct OtpArgs {
    QString message; // the server's message from the request that sent the code
    QString email;
    OtpType type = OtpType::forgetPassword;
};
