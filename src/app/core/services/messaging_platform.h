#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QString>

#include "state/providers.h"

// One push message as the messaging platform delivers it.
struct PushMessage {
    struct Notification {
        QString title;
        QString body;
        bool hasAndroidOptions = false; // only its presence matters
    };

    QString messageId;
    // The push data, keys and values as received and in their order.
    QList<QPair<QString, QString>> data;
    std::optional<Notification> notification;
};

// Thrown by a platform that has no push messaging at all.
class MessagingUnavailableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The push-messaging platform FCMService talks to. Every operation may throw.
class MessagingPlatform {
public:
    using MessageHandler = std::function<void(const PushMessage &)>;

    virtual ~MessagingPlatform() = default;

    // The authorization status text.
    virtual QCoro::Task<QString> requestPermission() = 0;
    virtual void onForegroundMessage(MessageHandler handler) = 0;
    virtual void setBackgroundHandler(MessageHandler handler) = 0;
    virtual void onMessageOpenedApp(MessageHandler handler) = 0;
    // The message that launched the app, if any.
    virtual QCoro::Task<std::optional<PushMessage>> getInitialMessage() = 0;
    virtual QCoro::Task<QString> getToken() = 0;
};

// The desktop has no push service: every request fails, starting with the
// permission request.
class DesktopMessagingPlatform final : public MessagingPlatform {
public:
    QCoro::Task<QString> requestPermission() override;
    void onForegroundMessage(MessageHandler handler) override;
    void setBackgroundHandler(MessageHandler handler) override;
    void onMessageOpenedApp(MessageHandler handler) override;
    QCoro::Task<std::optional<PushMessage>> getInitialMessage() override;
    QCoro::Task<QString> getToken() override;
};

// The run's messaging platform; tests override it.
extern const state::Provider<std::shared_ptr<MessagingPlatform>> messagingPlatformProvider;
