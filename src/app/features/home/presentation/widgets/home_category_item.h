#pragma once

#include <functional>
#include <memory>

#include <QAbstractButton>

#include "features/categories/models/category.h"

namespace state {
class Container;
}
class ElidedText;

// A category of the home strip: its picture tinted in the primary colour on
// a light square, its name on one line below (the tile as wide as the name,
// within bounds; the whole name as its tooltip where cut); one tap target.
class HomeCategoryItem final : public QAbstractButton {
    Q_OBJECT

public:
    HomeCategoryItem(state::Container &container, std::shared_ptr<const Category> category,
                     std::function<void()> onTap, QWidget *parent = nullptr);

    const std::shared_ptr<const Category> &category() const { return m_category; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override {}

private:
    std::shared_ptr<const Category> m_category;
};
