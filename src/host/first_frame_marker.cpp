#include "host/first_frame_marker.h"

#include <cstdio>

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace host {

namespace {

// Sees every paint of the window and its children. The first one starts a
// frame; the marker is printed from the event loop's next turn, after the
// frame has been painted and flushed to the screen.
class FirstPaintFilter final : public QObject {
public:
    explicit FirstPaintFilter(QWidget *window) : QObject(window), m_window(window) {}

    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() && !m_seen) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget == m_window || m_window->isAncestorOf(widget)) {
                m_seen = true;
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        std::fputs("first-frame\n", stdout);
                        std::fflush(stdout);
                        QCoreApplication::instance()->removeEventFilter(this);
                        deleteLater();
                    },
                    Qt::QueuedConnection);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> m_window;
    bool m_seen = false;
};

} // namespace

void reportFirstFrame(QWidget *window) {
    if (window == nullptr || qEnvironmentVariableIsEmpty("NORVELANTA_REPORT_FIRST_FRAME")) return;
    QCoreApplication::instance()->installEventFilter(new FirstPaintFilter(window));
}

} // namespace host
