#include <gtest/gtest.h>

#include "core/utils/rate_budget.h"

namespace {

// The burst at once, then the rate: what fits at each moment, and what was
// refused counted until it is asked for.
TEST(RateBudget, TakesTheBurstThenRefillsAtItsRate) {
    RateBudget budget(3, 2.0);
    int taken = 0;
    for (int i = 0; i < 10; ++i)
        taken += budget.take(1000) ? 1 : 0;
    EXPECT_EQ(taken, 3);
    EXPECT_EQ(budget.takeRefused(), 7);
    EXPECT_EQ(budget.takeRefused(), 0);

    // Half a second earns one event, a quarter of a second half of one.
    EXPECT_TRUE(budget.take(1500));
    EXPECT_FALSE(budget.take(1500));
    EXPECT_FALSE(budget.take(1750));
    EXPECT_TRUE(budget.take(2000));
    // A long pause refills to the burst, never beyond it.
    taken = 0;
    for (int i = 0; i < 10; ++i)
        taken += budget.take(100000) ? 1 : 0;
    EXPECT_EQ(taken, 3);
    // A clock that goes back refills nothing.
    EXPECT_FALSE(budget.take(0));
    EXPECT_FALSE(budget.take(100000));
    EXPECT_EQ(budget.takeRefused(), 7 + 2 + 2);
}

} // namespace
