#pragma once

#include <QWidget>

#include "features/home/models/home_layout.h"

namespace state {
class Container;
}

// The view of one home section, chosen by its kind: the banner carousel,
// the single banner, or the strip of categories, universities or courses.
// Each loads its own content for the section id, so a list of them in the
// server's order is the home's content.
QWidget *homeSectionView(state::Container &container, const HomeLayout &layout, QWidget *parent = nullptr);
