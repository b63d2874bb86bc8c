#pragma once

#include <functional>
#include <memory>

#include <QAbstractButton>

#include "features/universities/models/university.h"

namespace state {
class Container;
}
class AppFilledButton;
class QLabel;

// A university of the universities list: its picture across the card, its
// name with its number of courses, and an "Explore Courses" button that
// only shows: a tap on it is a tap on the card.
class UniversityCardItem final : public QAbstractButton {
    Q_OBJECT

public:
    UniversityCardItem(state::Container &container, std::shared_ptr<const University> university,
                       std::function<void()> onTap, QWidget *parent = nullptr);

    const std::shared_ptr<const University> &university() const { return m_university; }
    AppFilledButton *exploreButton() const { return m_explore; }
    QString coursesText() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *) override {}

private:
    std::shared_ptr<const University> m_university;
    AppFilledButton *m_explore;
    QLabel *m_courses;
};
