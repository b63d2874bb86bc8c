#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include <QList>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include "core/api/widgets/async_state_widget.h"
#include "core/player/playback_session.h"
#include "core/widgets/screen_frame.h"
#include "features/courses/presentation/details/course_details_state.h"
#include "features/courses/presentation/widgets/section_expansion_tile.h"
#include "state/subscription.h"

namespace state {
class Container;
}
class AppCheckboxButton;
class QBoxLayout;
class QVBoxLayout;
class CourseActionCard;
class LessonDownloadControls;
class QLabel;
class QScrollArea;
class ViewingLessonRow;
class ViewingVideoArea;

// Where an enrolled learner studies a course: the video playing inline
// under the overlay controls and the learner's drifting e-mail, the reviews
// and Q&A cards, the course's name and instructor, and its lectures by
// section. A video row plays its lecture in place, the other rows open their
// attachment, meeting or quiz; the checkbox marks a lecture complete.
//
// It owns no course data: everything comes from the course's details state.
// The course video starts by itself once, as soon as the course is there.
// Only the latest source asked for is played: an older one still being
// prepared gives way after its next wait. Full screen is the window's: the
// video alone on black in the window's full screen, back to the window's
// former state on leaving. Under a page pushed over it (not a sheet or
// dialog of its own) the lesson pauses, counts no watch time and leaves full
// screen; it plays on when it shows again if it was playing.
class CourseViewingScreen final : public ScreenFrame {
    Q_OBJECT

public:
    // From this width of the body on, the video and the lessons stand side
    // by side; the lessons' column takes a share of the width within bounds.
    static constexpr int kWideMinWidth = 800;
    static constexpr double kLessonsShare = 0.32;
    static constexpr int kLessonsMinWidth = 320;
    static constexpr int kLessonsMaxWidth = 440;
    static int lessonsColumnWidth(int width);

    CourseViewingScreen(state::Container &container, const QString &slug, QWidget *parent = nullptr);
    ~CourseViewingScreen() override;

    const QString &slug() const { return m_slug; }

    // The source last asked for (a web address or a stored file's path).
    const std::optional<QString> &currentUrl() const { return m_session->source(); }
    const std::optional<qint64> &currentLecture() const { return m_currentLecture; }
    const std::optional<QualityList> &qualities() const { return m_session->qualities(); }
    // The chip's label: the chosen quality, or "Auto" in the interface's
    // language while the source has no qualities.
    QString qualityLabel() const { return m_session->qualityLabel(); }
    // Whether the current source is open and shows.
    bool ready() const { return m_session->ready(); }
    // Whether a source is being prepared; once none is, ready() tells how
    // the latest went.
    bool preparing() const { return m_session->opening(); }
    // How the latest source failed to open; absent while it opens or once open.
    const std::optional<LessonSourceOutcome> &failure() const { return m_session->failure(); }
    bool fullScreen() const { return m_session->fullScreen(); }
    // Whether the video and the lessons stand side by side.
    bool wide() const { return m_wide; }

    PlaybackSession *session() const { return m_session.get(); }
    VideoPlayer *player() const { return m_session->player(); }
    ViewingVideoArea *videoArea() const { return m_videoArea; }
    QWidget *videoBand() const { return m_videoBand; }
    LessonDownloadControls *downloadControls() const { return m_downloads; }
    QLabel *lessonsHeading() const { return m_lessonsHeading; }
    // The lessons' scrolling column (narrow: also the course's).
    QScrollArea *page() const { return m_page; }
    // The cards and the course.
    QWidget *info() const { return m_info; }
    CourseActionCard *reviewsCard() const { return m_reviewsCard; }
    CourseActionCard *questionsCard() const { return m_questionsCard; }
    AsyncStateView *courseView() const { return m_course; }
    AsyncStateView *lessonsView() const { return m_lessons; }
    // The rows shown now, in order.
    QList<ViewingLessonRow *> rows() const;

    // Plays `url` in place; see the source steps in the source file.
    QCoro::Task<void> playVideo(QString url, std::optional<qint64> lectureId = std::nullopt,
                                std::optional<QualityList> qualityUrls = std::nullopt,
                                std::optional<std::chrono::milliseconds> seekTo = std::nullopt);
    // Reopens the current source in the quality `label` at `url`, at the
    // position the video is at.
    QCoro::Task<void> onQualityChanged(QString label, QString url);

protected:
    void changeEvent(QEvent *event) override;

private:
    // The constructor's parts: the playback with the watch time it counts;
    // the video's column; the cards and the course under it; the lessons'
    // scrolling page; the listeners that feed them.
    void setUpPlayback();
    void buildVideoColumn();
    void buildInfo();
    void buildLessonsPage();
    void listenToCourse();

    void apply(const CourseDetailsState &details);
    void startCourseVideo(const CourseDetailsState::CourseValue &course);
    // The video or the cover, with the spinner or the failure over it.
    void showPlaybackState();
    void showFailure(LessonSourceOutcome outcome);
    void updateSpinner();
    void updateCurrentRow();
    void updateWindowTitle();
    void showFullScreen(bool fullScreen);
    void updateLayout();
    void retranslate();
    void retry();

    QWidget *buildCourse(const std::shared_ptr<const Course> &course);
    QWidget *buildLessons(const QList<std::shared_ptr<const CourseSection>> &sections);
    QWidget *buildLessonItem(const CourseSection &section, const std::shared_ptr<const CourseLecture> &lecture,
                             const QString &title);
    QWidget *buildQuizItem(const LectureAssignment &assignment);
    QWidget *buildAttachmentItem(const CourseSection &section, const std::shared_ptr<const CourseLecture> &lecture,
                                 const QString &title);
    QWidget *buildMeetingItem(const CourseLecture &lecture, const QString &title);
    AppCheckboxButton *buildCheckbox(const CourseLecture &lecture, const QString &title);
    QWidget *buildDownloadButton(const CourseSection &section, const CourseLecture &lecture, const QString &title);
    void openQuiz(const LectureAssignment &assignment);

    state::Container &m_container;
    QString m_slug;

    std::optional<qint64> m_currentLecture;
    // The lesson playing, which names the window; empty: the course's video.
    QString m_lessonTitle;
    QString m_courseName;
    bool m_courseLoading = true;

    std::unique_ptr<PlaybackSession> m_session;
    LessonDownloadControls *m_downloads = nullptr;
    ViewingVideoArea *m_videoArea = nullptr;
    bool m_wide = false;
    QWidget *m_body = nullptr;
    QBoxLayout *m_split = nullptr;
    QWidget *m_mainColumn = nullptr;
    QVBoxLayout *m_mainLayout = nullptr;
    QWidget *m_info = nullptr;
    QVBoxLayout *m_contentLayout = nullptr;
    QWidget *m_videoBand = nullptr;
    QScrollArea *m_page = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_lessonsHeading = nullptr;
    // "Created by " and the instructor, retranslated with the rest.
    QPointer<QLabel> m_instructor;
    QString m_instructorName;
    CourseActionCard *m_reviewsCard = nullptr;
    CourseActionCard *m_questionsCard = nullptr;
    AsyncStateWidget<CourseDetailsState::CourseValue::ValueType> *m_course = nullptr;
    AsyncStateWidget<CourseDetailsState::SectionsValue::ValueType> *m_lessons = nullptr;
    QList<QPointer<ViewingLessonRow>> m_rows;
    SectionExpansionStates m_expansion;

    // Keeps the course's watch-time tracker alive as long as the screen.
    state::Subscription m_tracker;
    state::Subscription m_details;
    state::Subscription m_completion;
};
