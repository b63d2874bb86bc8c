#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include <QCoroTask>
#include <QMetaObject>
#include <QPointer>
#include <QString>

#include "core/player/playback_control.h"
#include "state/clock.h"
#include "state/state.h"

// Counts, for one course, the whole seconds in which the attached player
// really plays (not paused, buffering or at its end) on screen (not under
// another page, see setOnScreen) and reports them in
// batches of 15 through CoursesRepository::updateWatchTime, also when the
// video completes, when the application is paused or inactive, and when the
// tracker goes. The count runs on the clock's 1 s tick, so the playback
// speed plays no part. The seconds belong to the account signed in when the
// tracker was made: they are reported only while that account is signed
// in. Seconds a report could not deliver, or counted while another account
// (or none) is signed in, are kept for that account in the
// PendingWatchTimeStore and go out with the next report, or with
// PendingWatchTimeSender once the account signs in again.
//
// A report outlives the tracker: what it needs (the store, the repository,
// the counts) is held by the report itself. When the application quits,
// every tracker's pending seconds are stored at once and nothing more is
// sent; the amount of a report in flight is stored back only if that
// report fails.
class VideoWatchTimeTracker final : public state::Notifier<state::Unit> {
public:
    static constexpr std::chrono::seconds tickInterval{1};
    static constexpr qint64 reportThreshold = 15;

    // The id of the user signed in now, if any.
    static std::optional<qint64> signedInAccount(const state::Ref &ref);

    explicit VideoWatchTimeTracker(QString slug);
    ~VideoWatchTimeTracker() override;

    state::Unit build() override;

    // Counts for `player` from now on (the one attached before is let go).
    void attach(PlaybackControl *player);
    // Whether the lesson shows; seconds under another page never count.
    void setOnScreen(bool onScreen);
    // Reports what is pending; nothing while a report is in flight or
    // nothing is pending. Never throws: a failed report keeps its seconds.
    QCoro::Task<> sync();
    void didChangeAppLifecycleState(Qt::ApplicationState state);

    // Counted or kept, and not yet reported.
    qint64 pendingSeconds() const;

private:
    struct Book;

    void loadPendingSeconds();
    void startTracking();
    void stopTracking();
    bool isEffectivePlaying() const;
    void onTick();
    void dispose();

    QString m_courseSlug;
    std::shared_ptr<Book> m_book;
    QPointer<PlaybackControl> m_player;
    bool m_onScreen = true;
    state::ClockTimer m_tick;
    QMetaObject::Connection m_completion;
    QMetaObject::Connection m_lifecycle;
};

// One tracker per course slug, alive while someone listens (the course
// viewing screen of that course).
extern const state::NotifierProviderFamily<QString, VideoWatchTimeTracker> videoWatchTimeTrackerProvider;
