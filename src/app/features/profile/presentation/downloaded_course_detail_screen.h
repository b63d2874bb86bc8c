#pragma once

#include <QList>
#include <QPointer>
#include <QString>

#include "core/widgets/screen_frame.h"
#include "features/profile/models/downloaded_course.h"
#include "state/subscription.h"

namespace state {
class Container;
}
class DownloadedLessonRow;
class QLabel;
class QVBoxLayout;
class SectionExpansionTile;

// One downloaded course's lessons by section, every section open, drawn
// again whenever the downloads list changes. A click opens a lesson from
// its stored file; a long press or a swipe asks to delete it. A slug the
// list does not hold shows "No downloads found".
class DownloadedCourseDetailScreen final : public ScreenFrame {
    Q_OBJECT

public:
    DownloadedCourseDetailScreen(state::Container &container, const QString &slug, QWidget *parent = nullptr);
    ~DownloadedCourseDetailScreen() override;

    QString slug() const { return m_slug; }
    QLabel *noDownloadsLabel() const { return m_noDownloads; }
    QList<SectionExpansionTile *> sections() const { return m_sections; }
    // The rows made so far that still exist (rows are made as they come
    // into view).
    QList<DownloadedLessonRow *> rows() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void apply(const QList<DownloadedCourse> &courses);
    DownloadedLessonRow *buildRow(const DownloadedLesson &lesson);
    void retranslate();

    state::Container &m_container;
    QString m_slug;
    QLabel *m_title;
    QLabel *m_noDownloads;
    QWidget *m_lessons;
    QVBoxLayout *m_lessonsLayout;
    QList<SectionExpansionTile *> m_sections;
    QList<QPointer<DownloadedLessonRow>> m_rows;
    state::Subscription m_list;
};
