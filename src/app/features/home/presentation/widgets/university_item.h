#pragma once

#include <functional>
#include <memory>

#include <QAbstractButton>

#include "features/universities/models/university.h"

namespace state {
class Container;
}
class QLabel;

// A university of the home strip: a white card with its round picture, its
// name and its number of courses; one tap target.
class UniversityItem final : public QAbstractButton {
    Q_OBJECT

public:
    UniversityItem(state::Container &container, std::shared_ptr<const University> university,
                   std::function<void()> onTap, QWidget *parent = nullptr);

    const std::shared_ptr<const University> &university() const { return m_university; }
    QString coursesText() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override {}

private:
    std::shared_ptr<const University> m_university;
    QLabel *m_courses;
};
