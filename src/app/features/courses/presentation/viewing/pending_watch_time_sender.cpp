/*
 * Sends the watch time kept in the PendingWatchTimeStore whenever the selected signed-in account
 * changes to a present id, at start with a stored session and at each sign-in. Courses go one at a
 * time. Each course's seconds are taken from the store before its call and put back if the call
 * throws. The first failure ends the pass, so the remaining courses wait for the next one.
 */
#include "features/courses/presentation/viewing/pending_watch_time_sender.h"

#include "core/api/error_handler.h"
#include "core/utils/logger.h"
#include "features/auth/presentation/session_notifier.h"
#include "features/courses/data/courses_repository.h"
#include "features/courses/data/pending_watch_time_store.h"
#include "features/courses/presentation/viewing/video_watch_time_tracker.h"
#include "state/container.h"

const state::Provider<std::shared_ptr<PendingWatchTimeSender>> pendingWatchTimeSenderProvider(
    [](state::Ref ref) { return std::make_shared<PendingWatchTimeSender>(ref); }, state::Disposal::KeepAlive);

namespace {

// Selecting only the id means the listener reacts to account changes, not to other session fields.
// Signed out gives nullopt.
std::optional<qint64> sessionAccount(const SessionState &session) {
    return session.authData ? std::optional<qint64>(session.authData->user.id) : std::nullopt;
}

} // namespace

PendingWatchTimeSender::PendingWatchTimeSender(state::Ref ref) {
    m_session = ref.container().listen(
        sessionNotifierProvider.select(sessionAccount),
        [ref](const std::optional<qint64> *, const std::optional<qint64> &account) {
            // The task is started and left to run on its own; a sign-out sends nothing.
            if (account) (void)send(ref, *account);
        },
        true);
}

// Static, and given the reference by value, so a pass in flight does not depend on the sender
// object.
QCoro::Task<> PendingWatchTimeSender::send(state::Ref ref, qint64 account) {
    if (!ref.mounted()) co_return;
    const std::shared_ptr<PendingWatchTimeStore> store = ref.read(pendingWatchTimeStoreProvider);
    for (const QString &slug : store->courses(account)) {
        if (!ref.mounted()) co_return;
        // Signed out or another account since: theirs wait.
        if (VideoWatchTimeTracker::signedInAccount(ref) != account) co_return;
        // An open viewer's tracker sends them with its own.
        if (ref.container().exists(videoWatchTimeTrackerProvider(slug))) continue;
        // Taken out before the call, so nothing else sends the same seconds meanwhile; zero means
        // nothing was kept.
        const qint64 seconds = store->take(account, slug);
        if (seconds <= 0) continue;
        bool sent = false;
        try {
            const std::shared_ptr<CoursesRepository> repository = ref.read(coursesRepositoryProvider);
            const QString course = slug;
            WatchTimeParams params{seconds};
            QCoro::Task<WatchTimeResponse> call = repository->updateWatchTime(course, params);
            (void)co_await std::move(call);
            sent = true;
        } catch (...) {
            Logger::e(QStringLiteral("Failed to send kept watch time for %1: %2")
                          .arg(slug, errorMessage(std::current_exception())));
        }
        // Stopping at the first failure leaves every later course's seconds untouched in the
        // store.
        if (!sent) {
            // The store outlives the run's end: kept for the next try.
            store->add(account, slug, seconds);
            co_return;
        }
        Logger::i(QStringLiteral("Sent %1 kept seconds for %2").arg(seconds).arg(slug));
    }
}
