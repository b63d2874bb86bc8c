#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QCoroTask>
#include <QList>
#include <QString>

#include "features/profile/models/downloaded_course.h"
#include "state/state.h"

class PreferencesStore;

// The downloads list of the signed-in user, stored as JSON under
// "downloaded_courses_" + the user id; empty while nobody is signed in. It is
// built again whenever the session's user record changes, and after each
// build with a user it is checked in the background against the disk (an
// entry whose file is gone is dropped; one listed outside the downloads
// folder, found by its name in its course's folder, points there) and
// against the courses the user is still enrolled in.
//
// Course folders are shared by every account on the machine: a removal
// deletes only files that no other account's stored list names, and a
// course folder only when no other list names the course.
//
// An operation that outlives its build (the user changed meanwhile) finishes
// on the stored list of the user it began for, leaving the list in memory
// alone. Failures leave as ErrorHandler; a save that does not reach the store
// is -7.
class DownloadsNotifier final : public state::Notifier<QList<DownloadedCourse>> {
public:
    static QString storageKey(qint64 userId);

    QList<DownloadedCourse> build() override;

    // The user this list belongs to.
    std::optional<qint64> userId() const { return m_userId; }

    bool isLectureDownloaded(qint64 lectureId) const;

    // Appends the course when it is new, else the lesson to it; a lecture
    // the course already holds changes nothing and saves nothing.
    QCoro::Task<> addDownloadedLesson(QString courseName, QString courseSlug, QString coverImage,
                                      DownloadedLesson lesson);
    // The same for the account that started the download: when another one
    // is signed in now, the lesson goes into the starter's stored list.
    QCoro::Task<> addDownloadedLessonFor(std::optional<qint64> starter, QString courseName, QString courseSlug,
                                         QString coverImage, DownloadedLesson lesson);
    // Deletes the lesson's file, then drops the lesson, and the course with
    // its last lesson (its folder stays). The entry goes also when its file
    // cannot be deleted (outside the downloads folder, or a failure): logged.
    QCoro::Task<> removeDownloadedLesson(QString courseSlug, qint64 lectureId);
    // Deletes the course's folder, then drops the course; likewise, also
    // when the folder cannot be deleted or the slug names no folder of ours.
    QCoro::Task<> removeDownloadedCourse(QString courseSlug);

    // Checks the list against the disk, off the UI thread: an entry whose
    // file is gone is dropped (with its course, when it was the last), one
    // found in its course's folder elsewhere points there. Nothing while
    // nobody is signed in. Never fails.
    QCoro::Task<> checkAgainstDisk();

protected:
    // Checks the list against the disk, then against the enrolled courses.
    void didBuild() override;

private:
    using Courses = QList<DownloadedCourse>;

    QCoro::Task<> syncWithMyCourses();
    // Ends a removal: on the list in memory while `alive`, else on the
    // stored list of `userId`.
    static QCoro::Task<> commitEdit(DownloadsNotifier *self, state::Lifetime alive,
                                    std::shared_ptr<PreferencesStore> prefs, std::optional<qint64> userId,
                                    std::function<QList<DownloadedCourse>(QList<DownloadedCourse>)> edit);
    // What the other accounts' stored lists name.
    QStringList otherAccountsKeys() const;
    bool otherAccountNamesFile(const QString &path) const;
    bool otherAccountNamesCourse(const QString &courseSlug) const;

    std::shared_ptr<PreferencesStore> m_prefs;
    std::optional<qint64> m_userId;
};

// Kept alive for the whole run; follows only the session's user record.
extern const state::NotifierProvider<DownloadsNotifier> downloadsNotifierProvider;
