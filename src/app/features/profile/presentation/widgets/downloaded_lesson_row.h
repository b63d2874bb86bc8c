#pragma once

#include "features/profile/models/downloaded_course.h"
#include "features/profile/presentation/widgets/download_press_area.h"

class LessonShadowContainer;

// One downloaded lesson: the video row (title, duration when known, play
// icon) or, for any other type, the attachment row (PDF icon, title,
// "View"). A swipe towards the start uncovers the red background with the
// bin at the end and springs back.
class DownloadedLessonRow final : public DownloadPressArea {
    Q_OBJECT

public:
    DownloadedLessonRow(state::Container &container, const DownloadedLesson &lesson, QWidget *parent = nullptr);

    const DownloadedLesson &lesson() const { return m_lesson; }
    LessonShadowContainer *card() const { return m_card; }
    QWidget *background() const { return m_background; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void swipeMoved() override;

private:
    void place();

    DownloadedLesson m_lesson;
    QWidget *m_background;
    LessonShadowContainer *m_card;
};
