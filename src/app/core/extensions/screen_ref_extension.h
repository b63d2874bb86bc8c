#pragma once

#include <exception>
#include <functional>
#include <memory>

#include <QPointer>
#include <QWidget>

#include "core/utils/state_dialogs.h"
#include "state/async_value.h"
#include "state/container.h"

namespace screen_ref_detail {

// The part of the listener that does not depend on the value type: the
// dialog it opened and the screen it shows feedback on.
class FeedbackListener {
public:
    FeedbackListener(QWidget *screen, bool handleLoading) : m_screen(screen), m_handleLoading(handleLoading) {}

    bool screenAlive() const { return !m_screen.isNull(); }
    void previousWasLoading();
    void nextIsLoading();
    void nextIsError(const std::exception_ptr &error);

private:
    QPointer<QWidget> m_screen;
    bool m_handleLoading;
    LoadingDialogHandle m_dialog;
};

} // namespace screen_ref_detail

template <class T> struct NorvListenOptions {
    // Show the blocking loading dialog while the value is loading.
    bool handleLoading = true;
    // Runs with the value each time the value becomes data.
    std::function<void(const T &)> whenData;
};

// How an action screen reacts to the state of its action: a loading dialog
// while loading, a red snack bar with the error's text on error, whenData on
// data. Fires on changes only, never for the value at registration. The
// screen keeps the subscription: the listener, and any dialog it opened, go
// with it. The dialog it closes is always the one it opened.
class ScreenRefExtension {
public:
    ScreenRefExtension() = delete;

    template <class T>
    [[nodiscard]] static state::Subscription norvListen(QWidget *screen, state::Container &container,
                                                        const state::ProviderBase<state::AsyncValue<T>> &provider,
                                                        NorvListenOptions<T> options = {}) {
        return container.listen(provider, listener<T>(screen, std::move(options)));
    }

    // The same on one selected part of a provider's state.
    template <class S, class T>
    [[nodiscard]] static state::Subscription norvListen(QWidget *screen, state::Container &container,
                                                        const state::Selection<S, state::AsyncValue<T>> &selection,
                                                        NorvListenOptions<T> options = {}) {
        return container.listen(selection, listener<T>(screen, std::move(options)));
    }

private:
    template <class T> static auto listener(QWidget *screen, NorvListenOptions<T> options) {
        auto feedback = std::make_shared<screen_ref_detail::FeedbackListener>(screen, options.handleLoading);
        return [feedback, whenData = std::move(options.whenData)](const state::AsyncValue<T> *previous,
                                                                  const state::AsyncValue<T> &next) {
            if (!feedback->screenAlive()) return;
            if (previous != nullptr && previous->isLoading()) feedback->previousWasLoading();
            if (next.isLoading()) {
                feedback->nextIsLoading();
            } else if (next.hasError()) {
                feedback->nextIsError(next.error());
            } else if (const T *value = next.valueOrNull(); value != nullptr && whenData) {
                whenData(*value);
            }
        };
    }
};
