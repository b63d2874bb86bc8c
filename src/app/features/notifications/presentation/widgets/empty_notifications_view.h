#pragma once

#include "core/widgets/empty_state_view.h"

// What an empty notifications list shows: the picture, "No notifications
// yet" and a reassuring line, centred in grey.
class EmptyNotificationsView final : public EmptyStateView {
    Q_OBJECT

public:
    explicit EmptyNotificationsView(QWidget *parent = nullptr);
};
