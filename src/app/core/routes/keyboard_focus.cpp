#include "core/routes/keyboard_focus.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "core/design_system/app_theme.h"

namespace {

// The rounded outline: the theme's primary colour, inside the widget's edge.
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
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal radius = qMin<qreal>(8.0, qMin(width(), height()) / 2.0);
        painter.setPen(QPen(AppTheme::primary(), 2.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), radius, radius);
    }
};

bool isTextField(const QWidget *widget) {
    return qobject_cast<const QLineEdit *>(widget) != nullptr || qobject_cast<const QTextEdit *>(widget) != nullptr ||
           qobject_cast<const QPlainTextEdit *>(widget) != nullptr ||
           qobject_cast<const QAbstractSpinBox *>(widget) != nullptr;
}

} // namespace

KeyboardFocus::KeyboardFocus(QWidget *scope) : QObject(scope), m_scope(scope) {
    qApp->installEventFilter(this);
}

KeyboardFocus::~KeyboardFocus() {
    delete m_mark.data();
}

QWidget *KeyboardFocus::markedWidget() const {
    return m_mark.isNull() ? nullptr : m_mark->parentWidget();
}

bool KeyboardFocus::inScope(const QObject *object) const {
    if (m_scope.isNull() || !object->isWidgetType()) return false;
    const auto *widget = static_cast<const QWidget *>(object);
    return widget != m_scope && m_scope->isAncestorOf(widget);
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

bool KeyboardFocus::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::FocusIn: {
        if (!inScope(watched)) break;
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason)
            markWidget(static_cast<QWidget *>(watched));
        else if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            unmark();
        break;
    }
    case QEvent::FocusOut:
        if (watched == markedWidget() &&
            static_cast<QFocusEvent *>(event)->reason() != Qt::ActiveWindowFocusReason)
            unmark();
        break;
    case QEvent::Resize:
        if (watched == markedWidget()) m_mark->setGeometry(static_cast<QWidget *>(watched)->rect());
        break;
    case QEvent::ChildAdded:
        // A child laid over the widget later would hide the mark.
        if (watched == markedWidget()) m_mark->raise();
        break;
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || key->isAutoRepeat() ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || !inScope(watched))
            break;
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (button == nullptr || !button->isEnabled() || !button->hasFocus()) break;
        button->click();
        return true;
    }
    default:
        break;
    }
    return false;
}
