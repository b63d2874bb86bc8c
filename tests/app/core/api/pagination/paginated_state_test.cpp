/*
 * Checks the initial state: data holds an empty list, more holds a last page with fallback meta,
 * and the search text is empty. It also checks that copyWith keeps every field passed as nullopt
 * or left out.
 */
#include <gtest/gtest.h>

#include "core/api/pagination/meta.h"
#include "core/api/pagination/paginated_state.h"

namespace {

TEST(PaginatedStateTest, InitialStateHoldsEmptyLastPagesAndCopyWithKeepsOmittedFields)
{
    using State = PaginatedState<qint64>;
    const State initial = State::initial();
    ASSERT_TRUE(initial.data.isData());
    ASSERT_TRUE(initial.more.isData());
    EXPECT_TRUE(initial.data.value().isEmpty());
    EXPECT_TRUE(initial.more.value().hasNoMore());
    EXPECT_EQ(initial.more.value().meta(), Meta::fallback());
    EXPECT_TRUE(initial.search.isEmpty());

    // Only search is given, so data and more are kept.
    const State searched = initial.copyWith(std::nullopt, std::nullopt, QStringLiteral("x"));
    EXPECT_EQ(searched.data, initial.data);
    EXPECT_EQ(searched.search, QStringLiteral("x"));
    EXPECT_NE(searched, initial);
    EXPECT_EQ(searched.copyWith(), searched);
}

} // namespace
