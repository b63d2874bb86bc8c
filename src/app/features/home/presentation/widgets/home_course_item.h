#pragma once

#include <functional>
#include <memory>

#include <QAbstractButton>

#include "features/courses/models/course.h"

namespace state {
class Container;
}
class QLabel;

// A course of a home strip: cover, name in a block two lines high, rating,
// instructor and price, on a white card of fixed width; one tap target. Its
// prices follow the language the widget is shown in.
class HomeCourseItem final : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int kWidth = 200;

    HomeCourseItem(state::Container &container, std::shared_ptr<const Course> course, std::function<void()> onTap,
                   QWidget *parent = nullptr);

    const std::shared_ptr<const Course> &course() const { return m_course; }
    QString ratingText() const;
    QString enrollmentsText() const;
    QString priceText() const;
    // Empty when no former price shows.
    QString formerPriceText() const;
    double shownStars() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override {}
    void changeEvent(QEvent *event) override;

private:
    void showPrices();

    std::shared_ptr<const Course> m_course;
    class AppRatingBar *m_stars;
    QLabel *m_rating;
    QLabel *m_enrollments;
    QLabel *m_price;
    QLabel *m_formerPrice;
};
