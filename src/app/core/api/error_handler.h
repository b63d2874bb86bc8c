#pragma once

#include <exception>
#include <string>

#include "core/api/failure.h"

// The one failure type every repository throws: catch everything, then
// `throw ErrorHandler::handle(std::current_exception());`.
class ErrorHandler : public std::exception {
public:
    // Logs the error, then translates it: an HttpException by its kind (an
    // error answer gives its status and the backend's messages), a secure
    // store that does not answer as such, anything else, another
    // ErrorHandler included, the unknown failure.
    static ErrorHandler handle(std::exception_ptr error);

    const Failure &failure() const { return failure_; }
    // The code only: messages may quote the backend.
    const char *what() const noexcept override { return what_.c_str(); }

private:
    explicit ErrorHandler(Failure failure);

    Failure failure_;
    std::string what_;
};

// The text to show for an error: an ErrorHandler's message, a thrown QString
// itself, anything else (an empty pointer included) "something went wrong"
// in the interface's language.
QString errorMessage(std::exception_ptr error);
