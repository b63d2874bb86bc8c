#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "core/modules/system_library.h"

namespace {

// What the call throws, or "" when it returns.
template <typename Call> std::string failureOf(Call call) {
    try {
        call();
    } catch (const std::runtime_error &error) {
        return error.what();
    }
    return {};
}

TEST(SystemLibraryTest, AFunctionIsTakenFromTheLibraryWithItsDeclaredType) {
    SystemLibrary library(QStringLiteral("libc.so.6"));
    const auto length = library.function<decltype(::strlen)>("strlen");
    ASSERT_NE(length, nullptr);
    EXPECT_EQ(length("seven c"), 7u);
    // Taken again from the library already open.
    EXPECT_EQ(library.function<decltype(::strlen)>("strlen"), length);
}

TEST(SystemLibraryTest, AMissingLibraryOrFunctionFailsEachUseSayingWhich) {
    SystemLibrary missing(QStringLiteral("libnorvelanta-nothing.so.1"));
    for (int use = 0; use < 2; ++use) {
        SCOPED_TRACE(use);
        EXPECT_NE(failureOf([&] { missing.function<void()>("anything"); }).find("libnorvelanta-nothing.so.1"),
                  std::string::npos);
    }
    SystemLibrary present(QStringLiteral("libc.so.6"));
    const std::string failure = failureOf([&] { present.function<void()>("norvelanta_no_such_function"); });
    EXPECT_NE(failure.find("libc.so.6"), std::string::npos) << failure;
    EXPECT_NE(failure.find("norvelanta_no_such_function"), std::string::npos) << failure;
}

} // namespace
