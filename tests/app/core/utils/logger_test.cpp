/*
 * Runs one check for Logger::e and Logger::i through a parameterized suite. Each case logs a
 * message while a LogCapture records Qt messages. In debug builds exactly one message of the
 * matching Qt type must arrive on the app's category with its text unchanged. In release builds
 * nothing may be emitted.
 */
#include "core/utils/logger.h"

#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

struct LevelCase {
    const char *name;
    std::function<void(const QString &)> log;
    QtMsgType type;
};

// Lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const LevelCase &c, std::ostream *os)
{
    *os << c.name;
}

class LoggerLevels : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LoggerLevels, WritesOnTheAppCategoryOnlyInDebugBuilds)
{
    const LevelCase &c = GetParam();
    LogCapture capture;
    // Quotes and non-Latin letters show that the text passes through without escaping.
    c.log(QStringLiteral("مرحبا \"quoted\""));

#ifndef NDEBUG
    ASSERT_EQ(capture.messages().size(), 1u);
    const LogCapture::Message &m = capture.messages().front();
    EXPECT_EQ(m.type, c.type);
    EXPECT_EQ(m.category, QStringLiteral("norvelanta"));
    EXPECT_EQ(m.text, QStringLiteral("مرحبا \"quoted\""));
#else
    EXPECT_TRUE(capture.messages().empty());
#endif
}

// The name generator gives each instance a readable test name, error or info.
INSTANTIATE_TEST_SUITE_P(Logger, LoggerLevels,
                         ::testing::Values(LevelCase{"error", &Logger::e, QtCriticalMsg},
                                           LevelCase{"info", &Logger::i, QtInfoMsg}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
