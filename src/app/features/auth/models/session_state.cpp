/*
 * Renders a SessionState as one line of text for logs and for QDebug. The auth data prints through
 * its own toString, or as null when signed out, and the logout state is reduced to a single word.
 */
#include "features/auth/models/session_state.h"

#include <QDebug>

namespace {

// Loading is tested before error, so a value that reports both reads as loading; anything that is
// neither reads as data.
QString describe(const state::AsyncValue<state::Unit> &value) {
    if (value.isLoading()) return QStringLiteral("loading");
    if (value.hasError()) return QStringLiteral("error");
    return QStringLiteral("data");
}

} // namespace

QString SessionState::toString() const {
    return QStringLiteral("SessionState(authData: ") + (authData ? authData->toString() : QStringLiteral("null")) +
           QStringLiteral(", logoutState: ") + describe(logoutState) + QLatin1Char(')');
}

QDebug operator<<(QDebug debug, const SessionState &state) {
    QDebugStateSaver saver(debug);
    debug.noquote().nospace() << state.toString();
    return debug;
}
