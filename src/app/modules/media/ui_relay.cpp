/*
 * Posts the handler to the target's thread with at most one call pending; release clears the
 * target under the same lock that wake takes.
 */
#include "modules/media/ui_relay.h"

#include <utility>

#include <QMetaObject>
#include <QObject>

UiRelay::UiRelay(QObject *target, std::function<void()> handler) : m_target(target), m_handler(std::move(handler)) {}

void UiRelay::wake(void *relay) {
    static_cast<UiRelay *>(relay)->wake();
}

void UiRelay::wake() {
    const std::lock_guard lock(m_mutex);
    // exchange returns the old flag, so a wake before rearm finds true and posts nothing.
    if (m_target == nullptr || m_posted.exchange(true)) return;
    // Delivered on the target's thread; dropped with the target.
    QMetaObject::invokeMethod(m_target, m_handler, Qt::QueuedConnection);
}

void UiRelay::release() {
    const std::lock_guard lock(m_mutex);
    m_target = nullptr;
}
