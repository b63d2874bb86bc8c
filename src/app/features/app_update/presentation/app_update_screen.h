#pragma once

#include "core/widgets/screen_frame.h"

namespace state {
class Container;
}
class AppFilledButton;
class AppOutlinedButton;
class QLabel;

// Asks for a newer version. "Update Now" sends the store redirect without
// waiting for it; "Remind me later" (only when the update is not forced)
// goes on through "/landing". A forced update has no way forward.
class AppUpdateScreen : public ScreenFrame {
    Q_OBJECT

public:
    AppUpdateScreen(state::Container &container, bool force, QWidget *parent = nullptr);

    bool force() const { return m_force; }
    AppFilledButton *updateNowButton() const { return m_updateNow; }
    // Null when the update is forced.
    AppOutlinedButton *remindMeLaterButton() const { return m_remindLater; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void updateNow();
    void remindMeLater();
    void retranslate();

    state::Container &m_container;
    bool m_force;
    QLabel *m_title = nullptr;
    QLabel *m_instruction = nullptr;
    AppFilledButton *m_updateNow = nullptr;
    AppOutlinedButton *m_remindLater = nullptr;
};
