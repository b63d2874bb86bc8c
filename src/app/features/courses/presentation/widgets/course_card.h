#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QAbstractButton>

#include "features/courses/models/course.h"

namespace state {
class Container;
}
class AppLocalizations;
class ElidedText;
class PriceFormatter;
class FavoriteButtonComponent;
class QLabel;

// The course row of the course lists, the search and the wishlist: cover,
// name, instructor, rating and price; the whole card is one tap target.
// With `showFavoriteButton` the name row ends with a heart: a tap flips it,
// then, behind the sign-in guard, takes the course off the wishlist
// (removeCourseFromWishlistNotifierProvider), or runs `onFavoriteTap` with
// the slug when one is given; the tap never reaches the card. The card
// changes neither the course nor a list itself. Prices are formatted once,
// when the card is made.
class CourseCard final : public QAbstractButton {
    Q_OBJECT

public:
    using FavoriteAction = std::function<void(const QString &slug)>;

    CourseCard(state::Container &container, bool showFavoriteButton, std::shared_ptr<const Course> course,
               std::function<void()> onTap, FavoriteAction onFavoriteTap = {}, QWidget *parent = nullptr);

    const std::shared_ptr<const Course> &course() const { return m_course; }
    // Null without showFavoriteButton.
    FavoriteButtonComponent *favoriteButton() const { return m_heart; }
    QString nameText() const;
    QString ratingText() const;
    QString priceText() const;
    // Empty when no former price shows.
    QString formerPriceText() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *) override {}

private:
    state::Container &m_container;
    std::shared_ptr<const Course> m_course;
    FavoriteButtonComponent *m_heart = nullptr;
    ElidedText *m_name;
    QLabel *m_rating;
    QLabel *m_price;
    QLabel *m_formerPrice;
};

// "Free" for a free course whatever its price; else the price.
QString coursePriceText(const Course &course, const PriceFormatter &formatter, const AppLocalizations &l10n);
// The former price, only when it is above the price of a paid course.
std::optional<double> courseFormerPrice(const Course &course);
