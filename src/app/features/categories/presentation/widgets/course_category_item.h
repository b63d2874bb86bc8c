#pragma once

#include <functional>
#include <memory>

#include <QAbstractButton>

#include "features/categories/models/category.h"

namespace state {
class Container;
}
class AppIcon;
class ElidedText;
class QLabel;

// One tile of the categories grid: the category's picture tinted with the
// primary colour, its name in at most two lines and its course count, on
// the category tile colour, aligned to the start. The whole tile is one tap
// target.
class CourseCategoryItem final : public QAbstractButton {
    Q_OBJECT

public:
    CourseCategoryItem(state::Container &container, std::shared_ptr<const Category> category,
                       std::function<void()> onTap, QWidget *parent = nullptr);

    const std::shared_ptr<const Category> &category() const { return m_category; }
    AppIcon *picture() const { return m_picture; }
    QString nameText() const;
    QString countText() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::shared_ptr<const Category> m_category;
    AppIcon *m_picture;
    ElidedText *m_name;
    QLabel *m_count;
};
