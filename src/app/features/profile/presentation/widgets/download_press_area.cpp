#include "features/profile/presentation/widgets/download_press_area.h"

#include <QApplication>
#include <QChildEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "state/clock_provider.h"
#include "state/container.h"

namespace {

// The share of the width a swipe must travel to count, as a touch swipe.
constexpr qreal kDpaSwipeThreshold = 0.4;

void dpaIgnoreMouse(QObject *object) {
    if (auto *widget = qobject_cast<QWidget *>(object)) {
        widget->setAttribute(Qt::WA_TransparentForMouseEvents);
        for (QObject *child : widget->children())
            dpaIgnoreMouse(child);
    }
}

} // namespace

DownloadPressArea::DownloadPressArea(state::Container &container, QWidget *parent)
    : QAbstractButton(parent), m_container(container) {
    // A plain widget's layout and colours, not a push button's.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setBackgroundRole(QPalette::Window);
    setForegroundRole(QPalette::WindowText);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // The mouse and the keys are handled below; this is the press of
    // assistive technology and of click().
    connect(this, &QAbstractButton::clicked, this, [this] {
        const std::function<void()> run = onClick;
        if (run) run();
    });
}

DownloadPressArea::~DownloadPressArea() = default;

void DownloadPressArea::childEvent(QChildEvent *event) {
    QAbstractButton::childEvent(event);
    if (event->added()) dpaIgnoreMouse(event->child());
}

void DownloadPressArea::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    m_pressed = true;
    m_moved = false;
    m_longPressed = false;
    m_pressedAt = event->position();
    m_longPress = m_container.read(state::clockProvider)
                      ->start(std::chrono::milliseconds(kLongPressMs), false, [this] {
                          m_longPressed = true;
                          if (onLongPress) onLongPress();
                      });
}

void DownloadPressArea::mouseMoveEvent(QMouseEvent *event) {
    if (!m_pressed) return;
    const QPointF moved = event->position() - m_pressedAt;
    if (!m_moved && moved.manhattanLength() >= QApplication::startDragDistance()) {
        m_moved = true;
        m_longPress.cancel();
    }
    if (!m_moved || m_longPressed || !onSwipe) return;
    // Towards the start: left in a left-to-right layout, right otherwise.
    const qreal towardsStart = layoutDirection() == Qt::RightToLeft ? moved.x() : -moved.x();
    setOffset(qBound<qreal>(0, towardsStart, width()));
}

void DownloadPressArea::mouseReleaseEvent(QMouseEvent *event) {
    if (!m_pressed || event->button() != Qt::LeftButton) return;
    const bool click = !m_moved && !m_longPressed;
    const bool swiped = onSwipe && m_offset >= width() * kDpaSwipeThreshold && width() > 0;
    reset();
    // Last: the handler may open a page or change the list that holds this row.
    if (swiped)
        onSwipe();
    else if (click && rect().contains(event->position().toPoint()) && onClick)
        onClick();
}

void DownloadPressArea::contextMenuEvent(QContextMenuEvent *event) {
    event->accept();
    reset();
    if (onLongPress) onLongPress();
}

void DownloadPressArea::keyPressEvent(QKeyEvent *event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) &&
        onClick) {
        event->accept();
        onClick();
        return;
    }
    // The keyboard's long press: the context-menu key, Shift+F10, and
    // Delete, which is what the press offers.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Menu || (event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier) ||
         (event->key() == Qt::Key_Delete && modifiers == Qt::NoModifier)) &&
        onLongPress) {
        event->accept();
        reset();
        onLongPress();
        return;
    }
    // Not a push button's keys: the arrows move nothing here.
    QWidget::keyPressEvent(event);
}

void DownloadPressArea::setOffset(qreal offset) {
    if (qFuzzyCompare(offset + 1, m_offset + 1)) return;
    m_offset = offset;
    swipeMoved();
}

void DownloadPressArea::reset() {
    m_longPress.cancel();
    m_pressed = false;
    m_moved = false;
    // Springs back whatever happens next.
    setOffset(0);
}
