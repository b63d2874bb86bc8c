#pragma once

#include <memory>

#include <QCoroTask>

#include "state/state.h"

// Sends the watch time the PendingWatchTimeStore keeps for an account once
// that account is signed in: at start with a stored session, and at every
// sign-in. A course whose viewer is open is left to its tracker, which sends
// it with its next report. A course's seconds are taken out of the store
// while their report is on its way and put back if it fails, so they never
// go out twice.
class PendingWatchTimeSender {
public:
    explicit PendingWatchTimeSender(state::Ref ref);

private:
    static QCoro::Task<> send(state::Ref ref, qint64 account);

    state::Subscription m_session;
};

// Made at start and kept for the run.
extern const state::Provider<std::shared_ptr<PendingWatchTimeSender>> pendingWatchTimeSenderProvider;
