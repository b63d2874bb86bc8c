#pragma once

#include <functional>

class QWidget;

#include "state/providers.h"

namespace state {
class Container;
}

// What fills the five tabs of the main screen. Each factory makes its page
// (parented by the caller); tests swap in their own, the main screen does
// not change.
struct MainTabPages {
    using Make = std::function<QWidget *(state::Container &)>;
    Make home;
    Make search;
    Make myCourses;
    Make wishlist;
    Make profile;

    static MainTabPages defaults();
};

extern const state::Provider<MainTabPages> mainTabPagesProvider;
