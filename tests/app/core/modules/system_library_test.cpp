/*
 * Tests SystemLibrary, which opens a shared library by file name and hands back typed function
 * pointers, throwing an error that names the library and the function when either cannot be found.
 * The cases cover taking the same function twice from one open library, failing on every use
 * instead of only the first, and a single warning line on stderr whose ending is the caller's
 * description of what stops working.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include "core/modules/system_library.h"

namespace {

// What the call throws, or "" when it returns.
template <typename Call> std::string failureOf(Call call) {
    // Runs the call and returns the runtime_error's message, or an empty string if it returns
    // normally; exceptions of other types pass through to the test.
    try {
        call();
    } catch (const std::runtime_error &error) {
        return error.what();
    }
    return {};
}

TEST(SystemLibraryTest, AFunctionIsTakenFromTheLibraryWithItsDeclaredType) {
    SystemLibrary library(QStringLiteral("libc.so.6"));
    // decltype(::strlen) is the function type, so the result is a pointer that takes const char *
    // and returns size_t.
    const auto length = library.function<decltype(::strlen)>("strlen");
    ASSERT_NE(length, nullptr);
    // "seven c" is seven characters long.
    EXPECT_EQ(length("seven c"), 7u);
    // Taken again from the library already open.
    EXPECT_EQ(library.function<decltype(::strlen)>("strlen"), length);
}

TEST(SystemLibraryTest, AMissingLibraryOrFunctionFailsEachUseSayingWhich) {
    SystemLibrary missing(QStringLiteral("libnorvelanta-nothing.so.1"));
    // Two uses in a row, so a failure must be thrown again on the second call and not only on the
    // first.
    for (int use = 0; use < 2; ++use) {
        SCOPED_TRACE(use);
        EXPECT_NE(failureOf([&] { missing.function<void()>("anything"); }).find("libnorvelanta-nothing.so.1"),
                  std::string::npos);
    }
    SystemLibrary present(QStringLiteral("libc.so.6"));
    // Here the library opens but the symbol does not resolve, so the message must name both.
    const std::string failure = failureOf([&] { present.function<void()>("norvelanta_no_such_function"); });
    EXPECT_NE(failure.find("libc.so.6"), std::string::npos) << failure;
    EXPECT_NE(failure.find("norvelanta_no_such_function"), std::string::npos) << failure;
}

// Every use tries again (a library installed meanwhile is then found), but
// the warning on stderr, which a release build writes as well, comes once
// and on one line, saying what stops working.
TEST(SystemLibraryTest, AFailureWarnsOnceOnStderrWithWhatItStops) {
    const struct {
        const char *what;
        QString file;
        const char *function;
        std::string says;
    } cases[] = {
        {"no library", QStringLiteral("libnorvelanta-nothing.so.1"), "anything",
         "norvelanta: warning: cannot open libnorvelanta-nothing.so.1: "},
        {"no function", QStringLiteral("libc.so.6"), "norvelanta_no_such_function",
         "norvelanta: warning: libc.so.6 has no function norvelanta_no_such_function; "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The second argument is the description of what stops working; the check below expects it
        // after "; " at the end of the warning.
        SystemLibrary library(c.file, QStringLiteral("lessons stay shut"));
        int failures = 0;
        // Captures everything written to stderr while the three uses run.
        testing::internal::CaptureStderr();
        for (int use = 0; use < 3; ++use) {
            try {
                library.function<void()>(c.function);
            } catch (const SystemLibraryError &) {
                ++failures;
            }
        }
        const std::string written = testing::internal::GetCapturedStderr();
        EXPECT_EQ(failures, 3);
        // rfind with a start of 0 only matches at position 0, so this checks that the output
        // starts with the expected text.
        EXPECT_EQ(written.rfind(c.says, 0), 0u) << written;
        // Three failures and exactly one newline: the warning is written once and on one line.
        EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 1) << written;
        EXPECT_TRUE(written.ends_with("; lessons stay shut\n")) << written;
    }
}

} // namespace
