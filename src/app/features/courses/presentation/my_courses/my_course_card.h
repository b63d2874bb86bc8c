#pragma once

#include <functional>
#include <memory>

#include <QAbstractButton>

#include "features/courses/models/course.h"

namespace state {
class Container;
}
class AppTextButton;
class CustomProgressBar;
class ElidedText;
class QLabel;

// A course of My Courses: the cover, rounded on the reading-start side, the
// name and instructor, and how far the learner has come: a bar with the
// percentage, or "Start course" before any progress. The whole card is one
// tap target; the "Start course" label takes no taps of its own.
class MyCourseCard final : public QAbstractButton {
    Q_OBJECT

public:
    MyCourseCard(state::Container &container, std::shared_ptr<const Course> course, std::function<void()> onTap,
                 QWidget *parent = nullptr);

    const std::shared_ptr<const Course> &course() const { return m_course; }
    QWidget *cover() const { return m_cover; }
    // Null when the course has not been started.
    CustomProgressBar *progressBar() const { return m_bar; }
    QLabel *completionLabel() const { return m_completion; }
    // Null once the course has progress.
    AppTextButton *startCourseLabel() const { return m_start; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *) override {}
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    std::shared_ptr<const Course> m_course;
    QWidget *m_cover;
    CustomProgressBar *m_bar = nullptr;
    QLabel *m_completion = nullptr;
    AppTextButton *m_start = nullptr;
};

// A cover picture with its two corners on the reading-start side rounded.
class MyCourseCover final : public QWidget {
    Q_OBJECT

public:
    MyCourseCover(state::Container &container, const QString &url, QSize size, QWidget *parent = nullptr);

    // The rounded side: left to right layouts round the left corners.
    bool roundsLeftCorners() const { return layoutDirection() == Qt::LeftToRight; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    class AppImage *m_image;
};
