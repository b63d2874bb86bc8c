#pragma once

#include "state/providers.h"

// The unread count of the signed-in user. It follows the session's token
// only: signed out it is 0 without a request. Recomputing keeps the last
// count as its previous value.
extern const state::FutureProvider<qint64> unreadNotificationsCountProvider;
