#include "core/routes/keyboard_focus.h"

#include <QAbstractSpinBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTextEdit>

namespace {

// Laid over the widget; the style draws the ring.
class FocusMark final : public QWidget {
public:
    explicit FocusMark(QWidget *target) : QWidget(target) {
        setObjectName(QStringLiteral("keyboardFocusMark"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(target->rect());
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        QStyleOptionFocusRect option;
        option.initFrom(parentWidget());
        option.rect = rect();
        option.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
        option.backgroundColor = parentWidget()->palette().color(parentWidget()->backgroundRole());
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
};

bool isTextField(const QWidget *widget) {
    return qobject_cast<const QLineEdit *>(widget) != nullptr || qobject_cast<const QTextEdit *>(widget) != nullptr ||
           qobject_cast<const QPlainTextEdit *>(widget) != nullptr ||
           qobject_cast<const QAbstractSpinBox *>(widget) != nullptr;
}

} // namespace

KeyboardFocus::KeyboardFocus(QWidget *scope) : QObject(scope) {}

KeyboardFocus::~KeyboardFocus() {
    delete m_mark.data();
}

QWidget *KeyboardFocus::markedWidget() const {
    return m_mark.isNull() ? nullptr : m_mark->parentWidget();
}

void KeyboardFocus::markWidget(QWidget *widget) {
    unmark();
    if (isTextField(widget)) return;
    auto *mark = new FocusMark(widget);
    mark->show();
    mark->raise();
    m_mark = mark;
    widget->installEventFilter(this);
}

void KeyboardFocus::unmark() {
    if (m_mark.isNull()) return;
    if (QWidget *target = m_mark->parentWidget()) target->removeEventFilter(this);
    delete m_mark.data();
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
    if (watched != markedWidget()) return false;
    if (event->type() == QEvent::Resize)
        m_mark->setGeometry(static_cast<QWidget *>(watched)->rect());
    else if (event->type() == QEvent::ChildAdded)
        // A child laid over the widget later would hide the mark.
        m_mark->raise();
    return false;
}
