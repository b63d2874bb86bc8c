#pragma once

#include <any>
#include <functional>

#include <QString>
#include <QUrlQuery>

class QWidget;

namespace state {
class Container;
}

// What a navigation hands to a route's screen builder.
struct RouteRequest {
    std::any argument; // the one argument of the navigation, or empty
    QUrlQuery query;   // the query of a navigation by location
};

// One named route. `build` makes the route's screen, constructed with the
// container like every screen; it returns nullptr when the request's argument
// is missing or of the wrong type, which the navigator shows as the error page.
struct AppRoute {
    QString name;
    QString path;
    std::function<QWidget *(state::Container &, const RouteRequest &)> build;
};
