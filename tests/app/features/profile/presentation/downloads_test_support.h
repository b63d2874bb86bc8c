#pragma once

// What the tests of the downloads list and of the lesson download controls
// share: a container over the test server with a downloads folder of its
// own, a session the test signs in and out of as any user, and stored lists
// written as another account would have left them.

#include <memory>
#include <string>

#include <QDir>
#include <QFile>
#include <QString>

#include <nlohmann/json.hpp>

#include "core/services/downloads_folder.h"
#include "features/profile/models/downloaded_course.h"
#include "features/profile/presentation/downloads_notifier.h"
#include "support/api_test_support.h"
#include "support/course_test_support.h"
#include "support/fixture_server.h"
#include "support/run_task.h"

namespace downloads_list_test {

// Signed out until the test signs a user in.
class AccountSession final : public SessionNotifier {
public:
    SessionState build() override { return SessionState{}; }
    void signInAs(qint64 id, const QString &name = QStringLiteral("Ada"))
    {
        User user;
        user.id = id;
        user.name = name;
        setState(SessionState{AuthData{QStringLiteral("token-%1").arg(id), user}});
    }
    void signOut() { setState(SessionState{}); }
};

inline DownloadedLesson lesson(qint64 id, const QString &path, const QString &section = QStringLiteral("A"),
                               std::optional<QString> duration = QStringLiteral("12:00"))
{
    DownloadedLesson l;
    l.lectureId = id;
    l.title = QStringLiteral("%1. Lesson").arg(id);
    l.type = QStringLiteral("video");
    l.remoteUrl = QStringLiteral("https://cdn.example/lectures/%1.mp4").arg(id);
    l.localPath = path;
    l.duration = std::move(duration);
    l.sectionTitle = section;
    l.downloadedAt = QDateTime(QDate(2026, 1, 2), QTime(10, 30, 5, 120), Qt::LocalTime);
    return l;
}

struct DownloadsHarness {
    explicit DownloadsHarness(std::vector<state::Override> more = {})
        : harness(server, api_test::Harness::patient(), withOwn(std::move(more)))
    {
    }

    std::vector<state::Override> withOwn(std::vector<state::Override> more)
    {
        more.push_back(sessionNotifierProvider.overrideWith([] { return std::make_unique<AccountSession>(); }));
        more.push_back(downloadsFolderProvider.overrideWithValue(downloads));
        return more;
    }

    AccountSession &session()
    {
        return static_cast<AccountSession &>(harness.container.notifier(sessionNotifierProvider));
    }
    DownloadsNotifier &notifier() { return harness.container.notifier(downloadsNotifierProvider); }
    QList<DownloadedCourse> list() { return harness.container.read(downloadsNotifierProvider); }
    std::shared_ptr<PreferencesStore> prefs() { return harness.container.read(preferencesStoreProvider); }

    QList<DownloadedCourse> storedFor(qint64 userId)
    {
        const auto text = prefs()->getString(DownloadsNotifier::storageKey(userId));
        return text ? DownloadedCourse::decodeList(*text) : QList<DownloadedCourse>();
    }
    void storeFor(qint64 userId, const QList<DownloadedCourse> &courses)
    {
        if (!norvelanta::test::runTask(
                prefs()->setString(DownloadsNotifier::storageKey(userId), DownloadedCourse::encodeList(courses))))
            throw std::runtime_error("test: the list was not stored");
    }

    // A file of a course folder, as a download leaves it.
    QString fileIn(const QString &slug, const QString &name)
    {
        const QString path = downloads + u'/' + slug + u'/' + name;
        QDir().mkpath(downloads + u'/' + slug);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write("stored") != 6)
            throw std::runtime_error("test: cannot write a file");
        return path;
    }
    DownloadedCourse course(const QString &slug, QList<DownloadedLesson> lessons)
    {
        return DownloadedCourse{slug, QStringLiteral("Course ") + slug, QStringLiteral("https://cdn.example/") + slug,
                                std::move(lessons)};
    }

    // Answers "/api/v1/my-courses" with these pages, each holding courses
    // of the given slugs; `withMeta` false leaves "meta" out.
    void enrolledPages(std::vector<std::vector<std::string>> pages, bool withMeta = true)
    {
        server.on("GET", "/api/v1/my-courses", [pages, withMeta](const norvelanta::fixture::Request &request) {
            const int page = std::stoi(request.queryValue("page").value_or("1"));
            if (page < 1 || page > int(pages.size()))
                return norvelanta::fixture::Reply::message("no such page", 404);
            nlohmann::ordered_json items = nlohmann::ordered_json::array();
            for (const auto &slug : pages[page - 1])
                items.push_back(course_test::courseJson(slug));
            nlohmann::ordered_json body = course_test::pageJson(items, page, int(pages.size()));
            if (!withMeta)
                body.erase("meta");
            return norvelanta::fixture::Reply::json(body.dump());
        });
    }
    std::size_t myCoursesRequests() const
    {
        std::size_t n = 0;
        for (const auto &request : server.requests())
            n += request.path == "/api/v1/my-courses" ? 1 : 0;
        return n;
    }

    norvelanta::fixture::Server server;
    QTemporaryDir folder;
    QString downloads = folder.path() + QStringLiteral("/downloads");
    api_test::Harness harness;
    // The list is kept alive by the container; this is what screens do.
    state::Subscription watch;
    void follow()
    {
        watch = harness.container.listen(downloadsNotifierProvider,
                                         [](const QList<DownloadedCourse> *, const QList<DownloadedCourse> &) {});
    }
};

} // namespace downloads_list_test
