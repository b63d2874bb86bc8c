#pragma once

#include "core/api/pagination/widgets/lazy_item_view.h"

// The grid of the course lists (a category's, a stage's, the search's, the
// wishlist and My Courses): the cards are rows of a cover beside its text,
// readable from about 300 to 600 wide, so one column on a phone, two on a
// narrow window and three or four across a desktop one. Each row of cards
// is as tall as its tallest card.
inline GridDelegate courseCardGrid()
{
    return GridDelegate{.crossAxisCount = 1, .mainAxisSpacing = 16, .crossAxisSpacing = 16, .childAspectRatio = 1,
                        .maxCrossAxisExtent = 600, .rowsFitContent = true};
}
