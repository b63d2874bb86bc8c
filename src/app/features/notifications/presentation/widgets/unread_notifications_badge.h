#pragma once

#include <QWidget>

#include "state/subscription.h"

namespace state {
class Container;
}
class QLabel;

// The bell with the unread count in a red badge: the digits below 100,
// "+99" from there, hidden at 0. Until a count has come, or after a
// failure without one, it counts 0; a recount keeps the last count. No
// tap action of its own.
class UnreadNotificationsBadge final : public QWidget {
    Q_OBJECT

public:
    explicit UnreadNotificationsBadge(state::Container &container, QWidget *parent = nullptr);

    static QString badgeLabel(qint64 count);

    // The label shown, or empty when the badge is hidden.
    QString shownLabel() const;

signals:
    // The label shown changed (or the badge hid or showed).
    void shownLabelChanged();

private:
    void apply(qint64 count);

    QLabel *m_badge;
    state::Subscription m_count;
};
