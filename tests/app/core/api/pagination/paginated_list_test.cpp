/*
 * Checks how PaginatedList reads a JSON page of ids, and how its meta, equality and copyWith
 * behave. Every test goes through parse, which hands the whole document to fromJson with readId as
 * the reader for each item.
 */
#include <gtest/gtest.h>

#include "core/api/pagination/paginated_list.h"

using json = nlohmann::ordered_json;

namespace {

using Ids = PaginatedList<qint64>;

qint64 readId(const json &item) { return jsonread::requiredInt(item, "id"); }

Ids parse(const char *text) { return Ids::fromJson(json::parse(text), readId); }

TEST(PaginatedListTest, ReadsItemsInOrderAndEveryMetaKey)
{
    // Numbers are read as integers: 2.0 becomes 2 and 23.9 becomes 23. A null "to" becomes an
    // empty optional.
    const Ids page = parse(R"({"data":[{"id":3},{"id":1},{"id":2}],
        "meta":{"current_page":2.0,"from":11,"last_page":3,"per_page":10,"to":null,"total":23.9}})");

    EXPECT_EQ(page.data(), (QList<qint64>{3, 1, 2}));
    EXPECT_EQ(page.length(), 3);
    EXPECT_EQ(page[1], 1);
    EXPECT_EQ(page.meta(), (Meta{2, 11, 3, 10, std::nullopt, 23}));
    // This is page 2 of 3, so more pages remain.
    EXPECT_FALSE(page.hasNoMore());
}

TEST(PaginatedListTest, PageWithoutMetaIsTheLast)
{
    for (const char *text : {R"({"data":[{"id":1}]})", R"({"data":[{"id":1}],"meta":null})"}) {
        SCOPED_TRACE(text);
        const Ids page = parse(text);
        // With no meta, or a null one, the page counts as page 1 of 0, which hasNoMore treats as
        // the end.
        EXPECT_EQ(page.meta(), (Meta{1, 0, 0, 0, 0, 0}));
        EXPECT_TRUE(page.hasNoMore());
    }
}

TEST(PaginatedListTest, HasNoMoreComparesCurrentWithLastPage)
{
    struct Case {
        qint64 current, last;
        bool noMore;
    };
    // hasNoMore is true whenever the current page is at or past the last one, page 1 of 0
    // included.
    for (const Case c : {Case{3, 3, true}, Case{2, 3, false}, Case{4, 3, true}, Case{1, 0, true}}) {
        SCOPED_TRACE(testing::Message() << c.current << "/" << c.last);
        EXPECT_EQ(Ids({}, Meta{c.current, std::nullopt, c.last, 10, std::nullopt, 0}).hasNoMore(), c.noMore);
    }
}

TEST(PaginatedListTest, MalformedPagesFailWhole)
{
    // The root must be an object and data an array of objects with an integer id. Meta must be an
    // object with all four integer keys. One bad item fails the whole page with JsonReadError.
    for (const char *text : {
             R"([])",
             R"({"meta":{"current_page":1,"last_page":1,"per_page":1,"total":1}})",
             R"({"data":{"id":1}})",
             R"({"data":[{"id":1},{"name":"no id"}]})",
             R"({"data":[{"id":1}, 7]})",
             R"({"data":[],"meta":{"last_page":1,"per_page":1,"total":1}})",
             R"({"data":[],"meta":{"current_page":1,"per_page":1,"total":1}})",
             R"({"data":[],"meta":{"current_page":1,"last_page":1,"total":1}})",
             R"({"data":[],"meta":{"current_page":1,"last_page":1,"per_page":1}})",
             R"({"data":[],"meta":{"current_page":"1","last_page":1,"per_page":1,"total":1}})",
             R"({"data":[],"meta":[]})",
         }) {
        SCOPED_TRACE(text);
        EXPECT_THROW(parse(text), JsonReadError);
    }
}

TEST(PaginatedListTest, CopyWithKeepsMetaAndEqualityCoversBoth)
{
    const Ids page({1, 2}, Meta{2, 11, 5, 10, 12, 50});
    const Ids copy = page.copyWith({1, 2, 3});
    EXPECT_EQ(copy.data(), (QList<qint64>{1, 2, 3}));
    EXPECT_EQ(copy.meta(), page.meta());
    // copyWith swaps only the data, so the copy differs from the page although its meta matches.
    // Equality needs both data and meta to agree.
    EXPECT_NE(copy, page);
    EXPECT_EQ(page.copyWith({1, 2}), page);
    EXPECT_NE(Ids({1, 2}, Meta::fallback()), page);
}

} // namespace
