#include "features/main/presentation/main_tab_pages.h"

#include "features/courses/presentation/my_courses/my_courses_screen.h"
#include "features/home/presentation/home_screen.h"
#include "features/profile/presentation/profile_screen.h"
#include "features/search/presentation/search_screen.h"
#include "features/wishlist/presentation/wishlist_screen.h"

MainTabPages MainTabPages::defaults() {
    return {
        [](state::Container &container) -> QWidget * { return new HomeScreen(container); },
        [](state::Container &container) -> QWidget * { return new SearchScreen(container); },
        [](state::Container &container) -> QWidget * { return new MyCoursesScreen(container); },
        [](state::Container &container) -> QWidget * { return new WishlistScreen(container); },
        [](state::Container &container) -> QWidget * { return new ProfileScreen(container); },
    };
}

const state::Provider<MainTabPages> mainTabPagesProvider([](state::Ref) { return MainTabPages::defaults(); });
