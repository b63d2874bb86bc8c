#pragma once

#include "core/api/pagination/widgets/lazy_item_view.h"

// The grid of the universities, colleges and stages screens: cards of at
// most 380 wide, so one column on a phone, four across the window at its
// default width and more as it widens. Each row of cards is as tall as its
// tallest card.
inline GridDelegate universitiesGrid()
{
    return GridDelegate{.crossAxisCount = 1, .mainAxisSpacing = 16, .crossAxisSpacing = 16, .childAspectRatio = 1,
                        .maxCrossAxisExtent = 380, .rowsFitContent = true};
}
