#pragma once

#include <optional>

#include <QWidget>

#include "features/auth/models/auth_data.h"
#include "state/subscription.h"

namespace state {
class Container;
}
class CircleAvatar;
class GreetingLine;
class QLabel;
class QAbstractButton;

// The row fixed at the top of the home: "Hi" and the signed-in user's name,
// the motivation line (with the instructor's picture for an external
// platform's session) and the notifications bell with its unread count. The
// bell opens the notifications, through sign-in for a signed-out user.
class HomeGreetingSection final : public QWidget {
    Q_OBJECT

public:
    explicit HomeGreetingSection(state::Container &container, QWidget *parent = nullptr);

    // "Hi", a tab, then the name when signed in.
    QString greeting() const;
    QString motivation() const;
    // Shown only for an external platform's session.
    CircleAvatar *avatar() const { return m_avatar; }
    QAbstractButton *bell() const { return m_bell; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void apply(const std::optional<AuthData> &authData);
    void retranslate();

    state::Container &m_container;
    GreetingLine *m_line;
    QLabel *m_motivation;
    CircleAvatar *m_avatar;
    QAbstractButton *m_bell;
    std::optional<AuthData> m_authData;
    state::Subscription m_session;
};
