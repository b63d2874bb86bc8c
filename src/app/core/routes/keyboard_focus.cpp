#include "core/routes/keyboard_focus.h"

#include <cmath>

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTextEdit>

#include "core/design_system/app_style.h"

namespace {

// How far the ring reaches past the widget's edge: both its tones.
const int kOutset = int(std::ceil(2 * AppStyle::kFocusRingWidth));

// Laid over the widget's place in an ancestor; the style draws the ring.
class FocusMark final : public QWidget {
public:
    FocusMark(QWidget *target, QWidget *host) : QWidget(host), m_target(target) {
        setObjectName(QStringLiteral("keyboardFocusMark"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        if (m_target.isNull()) return;
        QPainter painter(this);
        QStyleOptionFocusRect option;
        option.initFrom(m_target);
        option.rect = rect();
        option.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
        option.backgroundColor = m_target->palette().color(m_target->backgroundRole());
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }

private:
    QPointer<QWidget> m_target;
};

bool isTextField(const QWidget *widget) {
    return qobject_cast<const QLineEdit *>(widget) != nullptr || qobject_cast<const QTextEdit *>(widget) != nullptr ||
           qobject_cast<const QPlainTextEdit *>(widget) != nullptr ||
           qobject_cast<const QAbstractSpinBox *>(widget) != nullptr;
}

// A scrolling area's viewport clips what it scrolls: the ring goes no
// further up, or it would show over the area's edge.
bool clipsScrolledContent(const QWidget *widget) {
    const auto *area = qobject_cast<const QAbstractScrollArea *>(widget->parentWidget());
    return area != nullptr && area->viewport() == widget;
}

QRect grown(const QRect &rect) {
    return rect.adjusted(-kOutset, -kOutset, kOutset, kOutset);
}

} // namespace

KeyboardFocus::KeyboardFocus(QWidget *scope) : QObject(scope) {}

KeyboardFocus::~KeyboardFocus() {
    delete m_mark.data();
}

QWidget *KeyboardFocus::markedWidget() const {
    return m_mark.isNull() ? nullptr : m_target.data();
}

QRect KeyboardFocus::ringRect() const {
    if (m_mark.isNull() || m_target.isNull()) return {};
    return QRect(m_target->mapFrom(m_mark->parentWidget(), m_mark->pos()), m_mark->size());
}

void KeyboardFocus::markWidget(QWidget *widget) {
    unmark();
    if (isTextField(widget) || widget->isWindow()) return;
    // The nearest ancestor with room for the ring round the widget.
    QList<QPointer<QWidget>> chain{widget};
    QWidget *host = widget->parentWidget();
    while (host != nullptr) {
        chain.append(host);
        const QRect place(widget->mapTo(host, QPoint(0, 0)), widget->size());
        if (host->rect().contains(grown(place)) || host->isWindow() || clipsScrolledContent(host) ||
            host->parentWidget() == nullptr)
            break;
        host = host->parentWidget();
    }
    if (host == nullptr) return;
    m_target = widget;
    m_chain = chain;
    m_mark = new FocusMark(widget, host);
    for (const QPointer<QWidget> &link : m_chain)
        link->installEventFilter(this);
    connect(widget, &QObject::destroyed, this, &KeyboardFocus::unmark);
    place();
}

void KeyboardFocus::unmark() {
    for (const QPointer<QWidget> &link : m_chain)
        if (!link.isNull()) link->removeEventFilter(this);
    m_chain.clear();
    if (!m_target.isNull()) disconnect(m_target, &QObject::destroyed, this, &KeyboardFocus::unmark);
    m_target = nullptr;
    delete m_mark.data();
}

void KeyboardFocus::place() {
    if (m_mark.isNull() || m_target.isNull()) return;
    QWidget *host = m_mark->parentWidget();
    const QRect place(m_target->mapTo(host, QPoint(0, 0)), m_target->size());
    // Where the host has no room, the ring keeps to its edge.
    m_mark->setGeometry(grown(place) & host->rect());
    m_mark->setVisible(m_target->isVisibleTo(host));
    m_mark->raise();
}

void KeyboardFocus::focusChanged(QWidget *widget, const QFocusEvent *event) {
    const Qt::FocusReason reason = event->reason();
    if (event->type() == QEvent::FocusIn) {
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason)
            markWidget(widget);
        else if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            unmark();
    } else if (event->type() == QEvent::FocusOut && widget == markedWidget() &&
               reason != Qt::ActiveWindowFocusReason) {
        unmark();
    }
}

bool KeyboardFocus::eventFilter(QObject *watched, QEvent *event) {
    if (m_mark.isNull()) return false;
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        place();
        break;
    case QEvent::ChildAdded:
        // A child laid over the widget later would hide the mark.
        if (watched == m_mark->parentWidget()) m_mark->raise();
        break;
    case QEvent::ParentChange:
        // The widget moved to another page or row: it is no longer where
        // the mark is.
        if (watched != m_mark->parentWidget()) unmark();
        break;
    default:
        break;
    }
    return false;
}
