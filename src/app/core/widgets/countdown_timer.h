#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QWidget>

#include "core/design_system/app_text_style.h"
#include "state/clock.h"

namespace state {
class Container;
}
class AppTextButton;
class QLabel;
class QStackedLayout;

// The resend countdown: "Resend in mm:ss" while time remains, then the
// "Resend code?" text button. It starts when created; start() restarts the
// full countdown at any time (after a code was sent again). Time comes from
// the container's clock, one tick a second; there is only ever one timer.
class CountdownTimer final : public QWidget {
    Q_OBJECT

public:
    CountdownTimer(state::Container &container, int seconds, std::function<void()> onResend,
                   std::optional<TextStyle> textStyle = std::nullopt, QWidget *parent = nullptr);

    void start();
    // Takes effect at the next start().
    void setSeconds(int seconds) { m_seconds = seconds; }

    int remaining() const { return m_remaining; }
    bool running() const { return m_timer.active(); }
    // The countdown text as shown, empty once the button shows.
    QString text() const;
    AppTextButton *resendButton() const { return m_button; }
    QLabel *label() const { return m_label; }

    // "mm:ss": whole minutes and the seconds left over, each at least two digits.
    static QString formatTime(int seconds);

signals:
    // The time ran out and the resend button shows.
    void finished();

private:
    void tick();
    void refresh();

    std::shared_ptr<state::Clock> m_clock;
    int m_seconds;
    int m_remaining = 0;
    state::ClockTimer m_timer;
    QStackedLayout *m_stack;
    QLabel *m_label;
    AppTextButton *m_button;
};
