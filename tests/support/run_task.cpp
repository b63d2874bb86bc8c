/*
 * Reports a runTask timeout: records a non-fatal gtest failure at the caller's file and line, then
 * throws TaskTimeout so the test stops there.
 */
#include "support/run_task.h"

#include <string>

#include <gtest/gtest.h>

namespace norvelanta::test::detail {

void failTimedOut(std::chrono::milliseconds limit, const std::source_location &where)
{
    const std::string message = "task did not finish within " + std::to_string(limit.count()) + " ms";
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << message;
    throw TaskTimeout(message);
}

}  // namespace norvelanta::test::detail
