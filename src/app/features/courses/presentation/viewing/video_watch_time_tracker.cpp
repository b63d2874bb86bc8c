#include "features/courses/presentation/viewing/video_watch_time_tracker.h"

#include <QPointer>

#include "core/api/error_handler.h"
#include "features/auth/presentation/session_notifier.h"
#include "features/courses/data/pending_watch_time_store.h"
#include "core/services/application_state_source.h"
#include "core/utils/logger.h"
#include "features/courses/data/courses_repository.h"

const state::NotifierProviderFamily<QString, VideoWatchTimeTracker> videoWatchTimeTrackerProvider;

// The counts of one tracker, shared with its report in flight so that a
// report started while the tracker goes still finishes its bookkeeping.
struct VideoWatchTimeTracker::Book {
    QString slug;
    std::shared_ptr<PendingWatchTimeStore> store;
    // Who watched: the seconds are reported, or kept, for that account only.
    std::optional<qint64> account;
    // Counted, and neither in a report nor in the store.
    qint64 pending = 0;
    bool syncing = false;
    // The tracker is gone: seconds counted while its last report was in
    // flight are sent once that report ends.
    bool disposed = false;
    // The application quit: everything is stored, nothing more is sent.
    bool stopped = false;
    QMetaObject::Connection quitting;

    ~Book() { QObject::disconnect(quitting); }

    // What the store keeps for this course and account.
    qint64 stored() const { return account && store ? store->seconds(*account, slug) : 0; }

    // What is counted goes to the store, for the account that watched.
    void storePending()
    {
        if (!account || store == nullptr)
            return;
        store->add(*account, slug, pending);
        pending = 0;
    }

    // What is counted and in no report is stored at once; an amount in
    // flight is stored back only if its report fails, since one that
    // reached the server must not be sent again.
    void storeForQuit()
    {
        if (stopped)
            return;
        stopped = true;
        storePending();
    }

    static QCoro::Task<> report(std::shared_ptr<Book> book, std::shared_ptr<CoursesRepository> repository)
    {
        for (;;) {
            // Taken out of the store while on its way: nothing else sends it.
            const qint64 amount =
                book->pending + (book->account && book->store ? book->store->take(*book->account, book->slug) : 0);
            book->pending = 0;
            if (amount <= 0)
                co_return;
            book->syncing = true;
            Logger::i(QStringLiteral("Syncing %1 seconds for %2").arg(amount).arg(book->slug));

            QString failure;
            try {
                const QString slug = book->slug;
                WatchTimeParams params{amount};
                QCoro::Task<WatchTimeResponse> call = repository->updateWatchTime(slug, params);
                (void)co_await std::move(call);
            } catch (...) {
                failure = errorMessage(std::current_exception());
                if (failure.isEmpty())
                    failure = QStringLiteral("unknown failure");
            }
            book->syncing = false;
            if (!failure.isEmpty()) {
                Logger::e(QStringLiteral("Failed to sync watch time for %1: %2").arg(book->slug, failure));
                // Kept, with what was counted meanwhile, until the server
                // takes it.
                book->pending += amount;
                book->storePending();
                co_return;
            }
            // After the application quit nothing more is sent.
            if (book->stopped)
                co_return;
            Logger::i(QStringLiteral("Successfully synced %1 seconds for %2").arg(amount).arg(book->slug));
            // A live tracker sends what it counted meanwhile at its next
            // report; a disposed one has no next report, so this one goes on.
            if (!book->disposed || book->pending <= 0)
                co_return;
        }
    }
};

std::optional<qint64> VideoWatchTimeTracker::signedInAccount(const state::Ref &ref)
{
    const SessionState session = ref.read(sessionNotifierProvider);
    return session.authData ? std::optional<qint64>(session.authData->user.id) : std::nullopt;
}

VideoWatchTimeTracker::VideoWatchTimeTracker(QString slug) : m_courseSlug(std::move(slug)) {}

VideoWatchTimeTracker::~VideoWatchTimeTracker()
{
    QObject::disconnect(m_completion);
    QObject::disconnect(m_lifecycle);
}

state::Unit VideoWatchTimeTracker::build()
{
    m_book = std::make_shared<Book>();
    m_book->slug = m_courseSlug;
    // Read, not watched: the store lives for the run, and a rebuild would
    // lose the attached player. The repository is read at each report.
    m_book->store = ref().read(pendingWatchTimeStoreProvider);
    try {
        m_book->account = signedInAccount(ref());
    } catch (const std::exception &) {
        // No session to read: nothing is kept for anyone.
    }

    const std::shared_ptr<ApplicationStateSource> source = ref().read(applicationStateSourceProvider);
    m_lifecycle = QObject::connect(source.get(), &ApplicationStateSource::stateChanged, source.get(),
                                   [this](Qt::ApplicationState state) { didChangeAppLifecycleState(state); });
    std::weak_ptr<Book> weakBook = m_book;
    m_book->quitting = QObject::connect(source.get(), &ApplicationStateSource::aboutToQuit, source.get(), [weakBook] {
        if (auto book = weakBook.lock())
            book->storeForQuit();
    });
    if (source->quitting())
        m_book->stopped = true;

    loadPendingSeconds();
    ref().onDispose([this] { dispose(); });
    return state::Unit{};
}

void VideoWatchTimeTracker::loadPendingSeconds()
{
    if (const qint64 stored = m_book->stored(); stored > 0)
        Logger::i(QStringLiteral("Loaded %1 pending seconds for %2").arg(stored).arg(m_courseSlug));
}

void VideoWatchTimeTracker::attach(PlaybackControl *player)
{
    Logger::i(QStringLiteral("Attaching player for %1").arg(m_courseSlug));
    m_player = player;
    QObject::disconnect(m_completion);
    if (player != nullptr) {
        m_completion = QObject::connect(player, &PlaybackControl::completedChanged, player, [this](bool completed) {
            if (!completed)
                return;
            Logger::i(QStringLiteral("Video completed for %1, syncing...").arg(m_courseSlug));
            (void)sync();
        });
    }
    startTracking();
}

void VideoWatchTimeTracker::startTracking()
{
    m_tick = ref().read(state::clockProvider)->start(tickInterval, true, [this] { onTick(); });
}

void VideoWatchTimeTracker::stopTracking()
{
    m_tick.cancel();
    QObject::disconnect(m_completion);
}

void VideoWatchTimeTracker::setOnScreen(bool onScreen)
{
    m_onScreen = onScreen;
}

bool VideoWatchTimeTracker::isEffectivePlaying() const
{
    return m_onScreen && m_player != nullptr && m_player->playing() && !m_player->buffering() && !m_player->completed();
}

void VideoWatchTimeTracker::onTick()
{
    if (m_book->stopped || !isEffectivePlaying())
        return;
    ++m_book->pending;
    const qint64 accumulated = m_book->pending + m_book->stored();
    Logger::i(QStringLiteral("Course %1 watched: %2 seconds accumulated").arg(m_courseSlug).arg(accumulated));
    if (accumulated >= reportThreshold && !m_book->syncing)
        (void)sync();
}

QCoro::Task<> VideoWatchTimeTracker::sync()
{
    if ((m_book->pending <= 0 && m_book->stored() <= 0) || m_book->syncing || m_book->stopped)
        co_return;
    std::shared_ptr<CoursesRepository> repository;
    try {
        // Reported only under the account that watched; signed out (the
        // server ended the session) or under another account, the seconds
        // wait in the store for that account's next sign-in.
        if (m_book->account && signedInAccount(ref()) != m_book->account) {
            m_book->storePending();
            co_return;
        }
        repository = ref().read(coursesRepositoryProvider);
    } catch (const std::exception &error) {
        // No repository now (the run is ending): the seconds stay stored.
        Logger::e(QStringLiteral("Failed to sync watch time for %1: %2")
                      .arg(m_courseSlug, QString::fromUtf8(error.what())));
        m_book->storePending();
        co_return;
    }
    // Nothing of this tracker is touched once the report has started.
    std::shared_ptr<Book> book = m_book;
    QCoro::Task<> reporting = Book::report(std::move(book), std::move(repository));
    co_await std::move(reporting);
}

void VideoWatchTimeTracker::didChangeAppLifecycleState(Qt::ApplicationState state)
{
    const bool paused = state == Qt::ApplicationSuspended || state == Qt::ApplicationHidden;
    if (!paused && state != Qt::ApplicationInactive)
        return;
    Logger::i(QStringLiteral("App backgrounded, syncing watch time for %1").arg(m_courseSlug));
    (void)sync();
}

qint64 VideoWatchTimeTracker::pendingSeconds() const
{
    return m_book->pending + m_book->stored();
}

void VideoWatchTimeTracker::dispose()
{
    Logger::i(QStringLiteral("Disposing VideoWatchTimeTracker for %1").arg(m_courseSlug));
    stopTracking();
    QObject::disconnect(m_lifecycle);
    // With a report in flight, that report sends the rest when it ends.
    m_book->disposed = true;
    (void)sync();
}
