/*
 * Checks the flags and equality of state::AsyncValue<int> values made with the data, error and
 * loading factories and copyWithPrevious. A single table pairs each new state with an earlier one
 * and lists the five flags it must report, so a new case is one more row.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "state/async_value.h"

using state::AsyncValue;

namespace {
struct Flags {
    bool loading, value, error, refreshing, reloading;
};
// Packs the five predicates in the fixed order loading, value, error, refreshing, reloading that
// each table row's expected flags follow.
Flags flagsOf(const AsyncValue<int> &v) {
    return {v.isLoading(), v.hasValue(), v.hasError(), v.isRefreshing(), v.isReloading()};
}
} // namespace

TEST(AsyncValue, LoadingAfterEarlierValuesTellsRefreshFromReload) {
    const auto data = AsyncValue<int>::data(3);
    const auto failed = AsyncValue<int>::error(std::runtime_error("x"));
    // For a loading value the boolean passed to copyWithPrevious selects refresh (true) or reload
    // (false). Per the rows, loading keeps earlier data or an earlier error, an error keeps
    // earlier data, and data after an error drops that error.
    struct Case {
        const char *name;
        AsyncValue<int> value;
        Flags expected;
    } cases[] = {
        {"first load", AsyncValue<int>::loading(), {true, false, false, false, false}},
        {"refresh after data", AsyncValue<int>::loading().copyWithPrevious(data, true), {true, true, false, true, false}},
        {"reload after data", AsyncValue<int>::loading().copyWithPrevious(data, false), {true, true, false, false, true}},
        {"refresh after error", AsyncValue<int>::loading().copyWithPrevious(failed, true), {true, false, true, true, false}},
        {"error after data", AsyncValue<int>::error(std::runtime_error("y")).copyWithPrevious(data), {false, true, true, false, false}},
        {"data after error", AsyncValue<int>::data(4).copyWithPrevious(failed), {false, true, false, false, false}},
    };
    // Each expectation is tagged with its row name so a failure names the broken case.
    for (const auto &c : cases) {
        const Flags f = flagsOf(c.value);
        EXPECT_EQ(f.loading, c.expected.loading) << c.name;
        EXPECT_EQ(f.value, c.expected.value) << c.name;
        EXPECT_EQ(f.error, c.expected.error) << c.name;
        EXPECT_EQ(f.refreshing, c.expected.refreshing) << c.name;
        EXPECT_EQ(f.reloading, c.expected.reloading) << c.name;
    }
}

TEST(AsyncValue, EqualityIsByValueAndFlags) {
    EXPECT_EQ(AsyncValue<int>::data(1), AsyncValue<int>::data(1));
    EXPECT_NE(AsyncValue<int>::data(1), AsyncValue<int>::data(2));
    // Data 1 differs from loading that carries data 1, because the flags take part in equality.
    EXPECT_NE(AsyncValue<int>::data(1), AsyncValue<int>::loading().copyWithPrevious(AsyncValue<int>::data(1)));
    EXPECT_EQ(AsyncValue<int>::loading(), AsyncValue<int>::loading());
    // Two failures are two events, even with the same text.
    EXPECT_NE(AsyncValue<int>::error(std::runtime_error("x")), AsyncValue<int>::error(std::runtime_error("x")));
}
