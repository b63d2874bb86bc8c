/*
 * A MessagingPlatform that the test drives by hand. It counts permission requests and always
 * grants them, keeps each handler it is given, answers the initial message and the token from its
 * public fields, and passes a message on request to every foreground or opened handler.
 * pushMessage builds a message with the fixed id m-1.
 */
#pragma once

#include <optional>
#include <stdexcept>
#include <vector>

#include <QString>

#include <qcoro/qcorotask.h>

#include "core/services/messaging_platform.h"

// A messaging platform the test drives: it records the handlers it is given
// and delivers messages to them.
class TestMessagingPlatform final : public MessagingPlatform {
public:
    QCoro::Task<QString> requestPermission() override {
        ++permissionRequests;
        co_return QStringLiteral("authorized");
    }
    void onForegroundMessage(MessageHandler handler) override { foreground.push_back(std::move(handler)); }
    void setBackgroundHandler(MessageHandler handler) override { background.push_back(std::move(handler)); }
    void onMessageOpenedApp(MessageHandler handler) override { opened.push_back(std::move(handler)); }
    // Copies: QCoro moves from a co_returned non-const lvalue.
    QCoro::Task<std::optional<PushMessage>> getInitialMessage() override {
        std::optional<PushMessage> copy = initialMessage;
        co_return copy;
    }
    QCoro::Task<QString> getToken() override {
        // An unset token makes getToken fail with an exception.
        if (!token) throw std::runtime_error("no token");
        QString copy = *token;
        co_return copy;
    }

    // Handlers run in the order they were registered.
    void deliverForeground(const PushMessage &m) const {
        for (const auto &h : foreground)
            h(m);
    }
    void deliverOpened(const PushMessage &m) const {
        for (const auto &h : opened)
            h(m);
    }

    int permissionRequests = 0;
    std::vector<MessageHandler> foreground, background, opened;
    std::optional<PushMessage> initialMessage;
    std::optional<QString> token;
};

inline PushMessage pushMessage(QList<QPair<QString, QString>> data,
                               std::optional<PushMessage::Notification> notification = std::nullopt) {
    return PushMessage{QStringLiteral("m-1"), std::move(data), std::move(notification)};
}
