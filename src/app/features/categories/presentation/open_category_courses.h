#pragma once

struct Category;
namespace state {
class Container;
}

// What a tap on a category tile does: pushes "/category_courses" with the
// category's name as title and its id, nothing else.
void openCategoryCourses(state::Container &container, const Category &category);
