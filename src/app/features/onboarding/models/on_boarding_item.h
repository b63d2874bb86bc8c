#pragma once

#include <QList>
#include <QString>

// One page of the onboarding: an SVG illustration and its title.
struct OnBoardingItem {
    QString image;
    QString title;

    bool operator==(const OnBoardingItem &) const = default;
};
