#pragma once

#include <QWidget>

class QLabel;

// What My Courses shows before the learner has enrolled anywhere.
class EmptyMyCoursesView final : public QWidget {
    Q_OBJECT

public:
    explicit EmptyMyCoursesView(QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    QLabel *m_title;
    QLabel *m_description;
};
