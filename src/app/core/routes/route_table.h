#pragma once

#include <vector>

#include "core/routes/app_route.h"

// Where every run starts.
inline constexpr char kInitialRoute[] = "/splash";

// The app's 41 named routes, in order. A name equals its path except
// "/forgetPassword" (path "/forget_password") and "/course_details" (path
// "/course"). Texts are QString, integers qint64 (int is taken too), records
// the route's own type; a route given something else shows the error page.
std::vector<AppRoute> appRoutes();
