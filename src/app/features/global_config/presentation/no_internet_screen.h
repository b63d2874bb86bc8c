#pragma once

#include <functional>

#include <QWidget>

class AppFilledButton;
class AppOutlinedButton;

// What covers the app while the device is offline: "Retry" checks again,
// "Browse Offline Courses" lets the user on to the downloads.
class NoInternetScreen : public QWidget {
    Q_OBJECT

public:
    NoInternetScreen(std::function<void()> onRetry, std::function<void()> onBrowseOffline, QWidget *parent = nullptr);

    AppFilledButton *retryButton() const { return m_retry; }
    AppOutlinedButton *browseOfflineButton() const { return m_browseOffline; }

private:
    AppFilledButton *m_retry;
    AppOutlinedButton *m_browseOffline;
};
