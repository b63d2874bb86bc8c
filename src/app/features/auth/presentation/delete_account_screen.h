#pragma once

#include "core/widgets/screen_frame.h"
#include "state/subscription.h"

namespace state {
class Container;
}
class AppFilledButton;
class AppPasswordFormField;
class QLabel;

// "/delete_account": the signed-in user confirms with the password that the
// account goes for good; on success the session is cleared here (no logout
// request) and the sign-in is all that is left.
class DeleteAccountScreen : public ScreenFrame {
    Q_OBJECT

public:
    explicit DeleteAccountScreen(state::Container &container, QWidget *parent = nullptr);

    AppPasswordFormField *passwordField() const { return m_password; }
    AppFilledButton *deleteButton() const { return m_delete; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    void deleteAccount();
    void onDeleted(const QString &message);

    state::Container &m_container;
    QLabel *m_title;
    QLabel *m_warning;
    QLabel *m_instruction;
    QLabel *m_loseCourses;
    QLabel *m_finalWarning;
    QLabel *m_passwordCaption;
    AppPasswordFormField *m_password;
    AppFilledButton *m_delete;
    state::Subscription m_listener;
};
