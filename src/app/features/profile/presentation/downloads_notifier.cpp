/*
 * Keeps the signed-in user's list of downloaded courses, stored as encoded text under a per-user
 * preferences key and rebuilt when the session's user changes. After a build with a user, didBuild
 * starts a check of the listed files against the disk and a walk of the enrolled courses that
 * removes courses the user left. Every change goes through commitEdit. While the starting build
 * lives, it edits the state and stores it; otherwise it edits only that user's stored list.
 * Removals delete files first, sparing any file or course another account's stored list names.
 */
#include "features/profile/presentation/downloads_notifier.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

#include <QMap>
#include <QSet>

#include "core/api/error_handler.h"
#include "core/providers/storage_providers.h"
#include "core/services/download_service.h"
#include "core/services/downloads_folder.h"
#include "core/utils/logger.h"
#include "core/utils/on_worker.h"
#include "features/auth/presentation/session_notifier.h"
#include "features/courses/data/courses_repository.h"

const state::NotifierProvider<DownloadsNotifier> downloadsNotifierProvider(state::Disposal::KeepAlive);

namespace {

using DownloadedCourses = QList<DownloadedCourse>;

// A key is this prefix plus the numeric user id, so user 42 is stored under
// "downloaded_courses_42". otherAccountsKeys depends on that numeric suffix.
const QString kDownloadsKeyPrefix = QStringLiteral("downloaded_courses_");

// The lessons a check against the disk drops and moves, by course slug and
// lecture id.
using DiskCheckKey = std::pair<QString, qint64>;
struct DiskCheckFound {
    // gone holds the lessons whose file no longer exists.
    QSet<DiskCheckKey> gone;
    // moved maps the lessons found at a path other than the listed one to the path they were found
    // at.
    QMap<DiskCheckKey, QString> moved;
};

class DownloadsNotStoredError : public std::runtime_error {
public:
    DownloadsNotStoredError() : std::runtime_error("the downloads list was not stored") {}
};

// The stored list of a user; one that is absent or does not read is empty.
DownloadedCourses storedDownloads(const PreferencesStore &prefs, const QString &key)
{
    // Any exception while reading or decoding is swallowed, so a damaged entry reads as an empty
    // list instead of failing the build.
    try {
        const std::optional<QString> text = prefs.getString(key);
        if (!text || text->isEmpty())
            return {};
        return DownloadedCourse::decodeList(*text);
    } catch (const std::exception &) {
        return {};
    }
}

QCoro::Task<> storeDownloads(std::shared_ptr<PreferencesStore> prefs, std::optional<qint64> userId,
                             DownloadedCourses courses)
{
    // Nobody signed in: the list lives in memory only.
    if (!userId)
        co_return;
    const QString key = DownloadsNotifier::storageKey(*userId);
    const QString text = DownloadedCourse::encodeList(courses);
    QCoro::Task<bool> saving = prefs->setString(key, text);
    // A false from the store becomes the error that ErrorHandler::handle returns for
    // DownloadsNotStoredError, thrown to whoever awaits the store.
    if (!co_await std::move(saving))
        throw ErrorHandler::handle(std::make_exception_ptr(DownloadsNotStoredError()));
}

// The list with the lesson added; nullopt when the course already holds it.
std::optional<DownloadedCourses> withDownloadedLesson(DownloadedCourses courses, const QString &courseName,
                                                      const QString &courseSlug, const QString &coverImage,
                                                      const DownloadedLesson &lesson)
{
    // A new slug appends a course holding just this lesson, with the given name and cover. An
    // existing course keeps its own name and cover and only gains the lesson.
    auto course = std::find_if(courses.begin(), courses.end(),
                               [&](const DownloadedCourse &c) { return c.courseSlug == courseSlug; });
    if (course == courses.end()) {
        courses.append(DownloadedCourse{courseSlug, courseName, coverImage, {lesson}});
        return courses;
    }
    if (course->hasLecture(lesson.lectureId))
        return std::nullopt;
    course->lessons.append(lesson);
    return courses;
}

DownloadedCourses withoutDownloadedLesson(DownloadedCourses courses, const QString &courseSlug, qint64 lectureId)
{
    auto course = std::find_if(courses.begin(), courses.end(),
                               [&](const DownloadedCourse &c) { return c.courseSlug == courseSlug; });
    if (course == courses.end())
        return courses;
    course->lessons.removeIf([lectureId](const DownloadedLesson &lesson) { return lesson.lectureId == lectureId; });
    // Removing a course's last lesson removes the course too, so no empty course stays listed. An
    // unknown slug returns the list unchanged.
    if (course->lessons.isEmpty())
        courses.erase(course);
    return courses;
}

DownloadedCourses withoutDownloadedCourse(DownloadedCourses courses, const QString &courseSlug)
{
    courses.removeIf([&](const DownloadedCourse &course) { return course.courseSlug == courseSlug; });
    return courses;
}

const DownloadedCourse *downloadedCourseOf(const DownloadedCourses &courses, const QString &courseSlug)
{
    auto course = std::find_if(courses.begin(), courses.end(),
                               [&](const DownloadedCourse &c) { return c.courseSlug == courseSlug; });
    // The pointer points into `courses` and is valid only while that list lives unchanged.
    return course == courses.end() ? nullptr : &*course;
}

// A change made by an operation whose build is gone: applied to the stored
// list of the user it began for.
QCoro::Task<> editStoredDownloads(std::shared_ptr<PreferencesStore> prefs, std::optional<qint64> userId,
                                  std::function<DownloadedCourses(DownloadedCourses)> edit)
{
    if (!userId)
        co_return;
    // Reads the stored list fresh, so the edit applies to what is stored now, not to any snapshot
    // taken by the operation.
    DownloadedCourses stored = storedDownloads(*prefs, DownloadsNotifier::storageKey(*userId));
    DownloadedCourses edited = edit(stored);
    // Nothing is written when the edit changes nothing, for example when removing a lesson that is
    // already gone.
    if (edited == stored)
        co_return;
    QCoro::Task<> step = storeDownloads(std::move(prefs), userId, std::move(edited));
    co_await std::move(step);
}

// Runs a deletion of the files of an entry being removed. The entry goes
// whatever becomes of its files (a stale entry may point outside the
// downloads folder, or name a course folder that cannot be one), so a refusal
// or a failure is logged, never thrown.
template <class Step>
QCoro::Task<> deletingFilesOf(Step step)
{
    try {
        QCoro::Task<> running = step();
        co_await std::move(running);
    } catch (const std::exception &error) {
        Logger::i(QStringLiteral("downloads: the files of a removed entry stay: ") + QString::fromUtf8(error.what()));
    }
}

} // namespace

QString DownloadsNotifier::storageKey(qint64 userId)
{
    // For example, storageKey(42) is the prefix followed by "42".
    return kDownloadsKeyPrefix + QString::number(userId);
}

QList<DownloadedCourse> DownloadsNotifier::build()
{
    // Only the user part of the session is watched, through select. Signed out, there is no user
    // id and the list is empty, so later changes stay in memory and storeDownloads writes nothing.
    const std::optional<User> user = ref().watch(sessionNotifierProvider.select(
        [](const SessionState &session) { return session.authData ? std::optional(session.authData->user) : std::nullopt; }));
    m_prefs = ref().read(preferencesStoreProvider);
    m_userId = user ? std::optional(user->id) : std::nullopt;
    if (!m_userId)
        return {};
    return storedDownloads(*m_prefs, storageKey(*m_userId));
}

void DownloadsNotifier::didBuild()
{
    // Both tasks are started and not awaited; with nobody signed in, neither runs.
    if (m_userId) {
        (void)checkAgainstDisk();
        (void)syncWithMyCourses();
    }
}

QCoro::Task<> DownloadsNotifier::checkAgainstDisk()
{
    if (!m_userId)
        co_return;
    // The lifetime, prefs and user id are captured before the first co_await. The result then goes
    // to the build that started the check or, if it is gone, to that user's stored list.
    const state::Lifetime alive = lifetime();
    const std::shared_ptr<PreferencesStore> prefs = m_prefs;
    const std::optional<qint64> userId = m_userId;
    const QString folder = ref().read(downloadsFolderProvider);
    // A stat per lesson: off the UI thread, as the disk may be slow.
    QCoro::Task<DiskCheckFound> looking = onWorker([listed = state(), folder] {
        DiskCheckFound found;
        for (const DownloadedCourse &course : listed) {
            for (const DownloadedLesson &lesson : course.lessons) {
                const DiskCheckKey key{course.courseSlug, lesson.lectureId};
                const StoredFileLookup lookup = lookUpStoredFile(folder, course.courseSlug, lesson.localPath);
                // Any other lookup result, including a file found at its listed path, leaves the
                // lesson as it is listed.
                if (lookup.found == StoredFileLookup::Found::gone)
                    found.gone.insert(key);
                else if (lookup.found == StoredFileLookup::Found::here && lookup.path != lesson.localPath)
                    found.moved.insert(key, lookup.path);
            }
        }
        return found;
    });
    const DiskCheckFound found = co_await std::move(looking);
    if (found.gone.isEmpty() && found.moved.isEmpty())
        co_return;
    Logger::i(QStringLiteral("downloads: %1 listed lessons whose file is gone are dropped, %2 found in this "
                             "device's downloads folder")
                  .arg(found.gone.size())
                  .arg(found.moved.size()));
    // The edit applies to whatever list is current at commit, matching by slug and id, so lessons
    // added during the check stay. For example, with gone {("a", 7)}, lesson 7 of course "a" is
    // dropped, and if it was the course's only lesson, course "a" goes too.
    auto edit = [found](DownloadedCourses courses) {
        for (DownloadedCourse &course : courses) {
            course.lessons.removeIf([&](const DownloadedLesson &lesson) {
                return found.gone.contains(DiskCheckKey{course.courseSlug, lesson.lectureId});
            });
            for (DownloadedLesson &lesson : course.lessons) {
                const auto moved = found.moved.constFind(DiskCheckKey{course.courseSlug, lesson.lectureId});
                if (moved != found.moved.constEnd())
                    lesson.localPath = *moved;
            }
        }
        courses.removeIf([](const DownloadedCourse &course) { return course.lessons.isEmpty(); });
        return courses;
    };
    // A store failure is only logged. While the build lives, the state in memory has already
    // changed by then.
    try {
        QCoro::Task<> step = commitEdit(this, alive, prefs, userId, edit);
        co_await std::move(step);
    } catch (...) {
        Logger::i(QStringLiteral("downloads: the list checked against the disk was not stored"));
    }
}

bool DownloadsNotifier::isLectureDownloaded(qint64 lectureId) const
{
    // Every course is searched, so a lecture id counts as downloaded whichever course holds it.
    const DownloadedCourses &courses = state();
    return std::any_of(courses.begin(), courses.end(),
                       [lectureId](const DownloadedCourse &course) { return course.hasLecture(lectureId); });
}

QCoro::Task<> DownloadsNotifier::addDownloadedLesson(QString courseName, QString courseSlug, QString coverImage,
                                                     DownloadedLesson lesson)
{
    // A lesson already in its course changes nothing and stores nothing. The state is set before
    // storing, so the list shows the lesson even if storing then throws.
    std::optional<DownloadedCourses> next = withDownloadedLesson(state(), courseName, courseSlug, coverImage, lesson);
    if (!next)
        co_return;
    setState(*next);
    std::shared_ptr<PreferencesStore> prefs = m_prefs;
    const std::optional<qint64> userId = m_userId;
    QCoro::Task<> step = storeDownloads(std::move(prefs), userId, std::move(*next));
    co_await std::move(step);
}

QCoro::Task<> DownloadsNotifier::addDownloadedLessonFor(std::optional<qint64> starter, QString courseName,
                                                        QString courseSlug, QString coverImage,
                                                        DownloadedLesson lesson)
{
    // Equal ids include both being nullopt. A download begun and finished while signed out goes
    // into the in-memory list, which storeDownloads then does not write.
    if (starter == m_userId) {
        QCoro::Task<> adding = addDownloadedLesson(std::move(courseName), std::move(courseSlug),
                                                   std::move(coverImage), std::move(lesson));
        co_await std::move(adding);
        co_return;
    }
    // Reached only when the download began signed out and someone is signed in now.
    if (!starter) {
        // Started while signed out, which keeps nothing for an account.
        Logger::i(QStringLiteral("downloads: a lesson downloaded while signed out is not listed"));
        co_return;
    }
    // A different user began the download: that user's stored list is read, extended and written
    // back, and the list in memory stays as it is.
    std::shared_ptr<PreferencesStore> prefs = m_prefs;
    std::optional<DownloadedCourses> next = withDownloadedLesson(storedDownloads(*prefs, storageKey(*starter)),
                                                                 courseName, courseSlug, coverImage, lesson);
    if (!next)
        co_return;
    QCoro::Task<> step = storeDownloads(std::move(prefs), starter, std::move(*next));
    co_await std::move(step);
}

QStringList DownloadsNotifier::otherAccountsKeys() const
{
    QStringList keys;
    // With nobody signed in, no key is excluded as the user's own.
    const QString own = m_userId ? storageKey(*m_userId) : QString();
    for (const QString &key : m_prefs->keys()) {
        if (key == own || !key.startsWith(kDownloadsKeyPrefix))
            continue;
        bool number = false;
        key.mid(kDownloadsKeyPrefix.size()).toLongLong(&number);
        // Only keys whose suffix parses as a number count. "downloaded_courses_42" counts;
        // "downloaded_courses_x" does not.
        if (number)
            keys.append(key);
    }
    return keys;
}

bool DownloadsNotifier::otherAccountNamesFile(const QString &path) const
{
    // Decodes every other account's stored list on each call; a path counts only on an exact
    // string match.
    for (const QString &key : otherAccountsKeys()) {
        for (const DownloadedCourse &course : storedDownloads(*m_prefs, key)) {
            for (const DownloadedLesson &lesson : course.lessons) {
                if (lesson.localPath == path)
                    return true;
            }
        }
    }
    return false;
}

bool DownloadsNotifier::otherAccountNamesCourse(const QString &courseSlug) const
{
    for (const QString &key : otherAccountsKeys()) {
        if (downloadedCourseOf(storedDownloads(*m_prefs, key), courseSlug) != nullptr)
            return true;
    }
    return false;
}

QCoro::Task<> DownloadsNotifier::commitEdit(DownloadsNotifier *self, state::Lifetime alive,
                                            std::shared_ptr<PreferencesStore> prefs, std::optional<qint64> userId,
                                            std::function<QList<DownloadedCourse>(QList<DownloadedCourse>)> edit)
{
    // The build that began the operation is gone: `self` is not touched.
    if (!alive) {
        QCoro::Task<> step = editStoredDownloads(std::move(prefs), userId, edit);
        co_await std::move(step);
        co_return;
    }
    // The edit applies to the state at commit time, and the state is set before storing. A store
    // failure therefore leaves memory and storage differing.
    DownloadedCourses next = edit(self->state());
    self->setState(next);
    QCoro::Task<> step = storeDownloads(std::move(prefs), userId, std::move(next));
    co_await std::move(step);
}

QCoro::Task<> DownloadsNotifier::removeDownloadedLesson(QString courseSlug, qint64 lectureId)
{
    // Only this build's list is searched; a slug it does not list does nothing, not even a file
    // deletion.
    const DownloadedCourse *course = downloadedCourseOf(state(), courseSlug);
    if (course == nullptr)
        co_return;
    QString path;
    for (const DownloadedLesson &lesson : course->lessons) {
        if (lesson.lectureId == lectureId)
            path = lesson.localPath;
    }
    // Captured before awaiting the deletion, since the build may be replaced while files are
    // deleted.
    const state::Lifetime alive = lifetime();
    std::shared_ptr<PreferencesStore> prefs = m_prefs;
    const std::optional<qint64> userId = m_userId;
    // An empty path, as when the lecture is not in the course, skips the deletion, but the edit
    // below still runs.
    if (!path.isEmpty() && !otherAccountNamesFile(path)) {
        std::shared_ptr<DownloadService> service = ref().read(downloadServiceProvider);
        QCoro::Task<> step = deletingFilesOf([service, path]() { return service->deleteFile(path); });
        co_await std::move(step);
    }
    auto edit = [courseSlug, lectureId](DownloadedCourses courses) {
        return withoutDownloadedLesson(std::move(courses), courseSlug, lectureId);
    };
    QCoro::Task<> step = commitEdit(this, alive, std::move(prefs), userId, edit);
    co_await std::move(step);
}

QCoro::Task<> DownloadsNotifier::removeDownloadedCourse(QString courseSlug)
{
    const state::Lifetime alive = lifetime();
    std::shared_ptr<PreferencesStore> prefs = m_prefs;
    const std::optional<qint64> userId = m_userId;
    std::shared_ptr<DownloadService> service = ref().read(downloadServiceProvider);
    // The whole course folder is deleted only when no other account lists the slug.
    if (!otherAccountNamesCourse(courseSlug)) {
        QCoro::Task<> step = deletingFilesOf([service, courseSlug]() { return service->deleteCourseDownloads(courseSlug); });
        co_await std::move(step);
    } else {
        // Another account keeps the folder: only this account's own files go.
        QStringList paths;
        // The paths are collected before any await, because the state may change while files are
        // being deleted.
        if (const DownloadedCourse *course = downloadedCourseOf(state(), courseSlug)) {
            for (const DownloadedLesson &lesson : course->lessons) {
                if (!otherAccountNamesFile(lesson.localPath))
                    paths.append(lesson.localPath);
            }
        }
        for (const QString &path : paths) {
            QCoro::Task<> step = deletingFilesOf([service, path]() { return service->deleteFile(path); });
            co_await std::move(step);
        }
    }
    auto edit = [courseSlug](DownloadedCourses courses) {
        return withoutDownloadedCourse(std::move(courses), courseSlug);
    };
    QCoro::Task<> step = commitEdit(this, alive, std::move(prefs), userId, edit);
    co_await std::move(step);
}

QCoro::Task<> DownloadsNotifier::syncWithMyCourses()
{
    // Only the slugs listed when the walk starts are checked.
    QStringList downloaded;
    for (const DownloadedCourse &course : state())
        downloaded.append(course.courseSlug);
    if (downloaded.isEmpty())
        co_return;

    const state::Lifetime alive = lifetime();
    QSet<QString> enrolled;
    // A page without "meta" proves nothing about the pages after it.
    bool everyPageCounted = true;
    qint64 page = 1;
    // Walks the pages from 1 and stops once every downloaded slug has been seen as enrolled, or at
    // the last page. For example, with downloads {a, b}, where page 1 holds a and page 2 holds b,
    // it stops after page 2 without loading page 3.
    try {
        while (true) {
            std::shared_ptr<CoursesRepository> repository = ref().read(coursesRepositoryProvider);
            GetMyCoursesParams params{page};
            QCoro::Task<PaginatedList<std::shared_ptr<const Course>>> call = repository->getMyCourses(params);
            const PaginatedList<std::shared_ptr<const Course>> courses = co_await std::move(call);
            // The user record changed meanwhile: this walk is for nobody now.
            if (!alive)
                co_return;
            everyPageCounted = everyPageCounted && courses.hasMeta();
            for (const auto &course : courses)
                enrolled.insert(course->slug);
            const bool allSeen = std::all_of(downloaded.begin(), downloaded.end(),
                                             [&](const QString &slug) { return enrolled.contains(slug); });
            if (allSeen || courses.meta().currentPage >= courses.meta().lastPage)
                break;
            ++page;
        }
    } catch (...) {
        Logger::i(QStringLiteral("downloads: the enrolled courses did not load; the list stays as it is"));
        co_return;
    }
    // A page without meta may have ended the walk early, so no course is removed then.
    if (!everyPageCounted)
        co_return;
    // Each course not seen as enrolled is removed, one at a time. The lifetime check before each
    // one stops the removals once the build is gone.
    for (const QString &slug : downloaded) {
        if (enrolled.contains(slug))
            continue;
        if (!alive)
            co_return;
        try {
            QCoro::Task<> step = removeDownloadedCourse(slug);
            co_await std::move(step);
        } catch (...) {
            // The next course is still removed.
            Logger::i(QStringLiteral("downloads: removing a course the user left failed"));
        }
    }
}
