/*
 * Holds the lifecycle state and the quit flag. Each setter emits its signal only on a real change,
 * and the provider keeps one instance for the whole run.
 */
#include "core/services/application_state_source.h"

void ApplicationStateSource::setState(Qt::ApplicationState state) {
    if (state == m_state) return;
    m_state = state;
    emit stateChanged(state);
}

void ApplicationStateSource::quit() {
    // The flag makes aboutToQuit fire at most once; it is never reset.
    if (m_quitting) return;
    m_quitting = true;
    emit aboutToQuit();
}

const state::Provider<std::shared_ptr<ApplicationStateSource>> applicationStateSourceProvider(
    [](state::Ref) { return std::make_shared<ApplicationStateSource>(); }, state::Disposal::KeepAlive);
