#include "modules/web/embedded_browser.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QQuickWidget>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <QWindow>

namespace {

// The top-level the view lies in: its Tab chain ends at the page's last
// stop and goes on in the app's window.
class BrowserTopLevel final : public QWidget {
public:
    // No child of `owner`'s (which deletes it): Qt looks for GL widgets
    // among every child of a widget that joins a window, windows included.
    explicit BrowserTopLevel(EmbeddedBrowser *owner) : m_owner(owner) {}

protected:
    bool focusNextPrevChild(bool next) override {
        if (m_owner != nullptr && m_owner->leave(next)) return true;
        return QWidget::focusNextPrevChild(next);
    }

private:
    QPointer<EmbeddedBrowser> m_owner;
};

bool takesTab(const QWidget *widget) {
    return (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && widget->isVisible() &&
           widget->focusProxy() == nullptr;
}

} // namespace

EmbeddedBrowser::EmbeddedBrowser(QWidget *parent) : QWidget(parent) {
    auto *window = new BrowserTopLevel(this);
    m_window = window;
    m_view = new QWebEngineView(window);
    auto *inside = new QVBoxLayout(window);
    inside->setContentsMargins(0, 0, 0, 0);
    inside->addWidget(m_view);
    {
        // A GL widget inside before the window is made gives it its GL
        // surface at once; the view makes its own GL widget only as its page
        // first draws, and Qt would re-create the window then, taking it
        // out of its place here.
        QQuickWidget primer(window);
        primer.hide();
        (void)window->winId();
    }
    m_container = QWidget::createWindowContainer(window->windowHandle(), this);
    m_container->setFocusPolicy(Qt::StrongFocus);
    m_container->setAttribute(Qt::WA_InputMethodEnabled);
    m_container->installEventFilter(this);
    qApp->installEventFilter(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_container);
    setFocusProxy(m_container);
}

EmbeddedBrowser::~EmbeddedBrowser() {
    qApp->removeEventFilter(this);
    m_container->removeEventFilter(this);
    delete m_window.data();
}

bool EmbeddedBrowser::eventFilter(QObject *watched, QEvent *event) {
    const QEvent::Type type = event->type();
    if (watched == m_container) {
        switch (type) {
        case QEvent::Show:
        case QEvent::Resize:
            placeWindow();
            break;
        case QEvent::FocusIn:
            enter(static_cast<QFocusEvent *>(event)->reason());
            break;
        case QEvent::FocusOut:
            if (QWidget *input = pageInput()) {
                QFocusEvent out(QEvent::FocusOut, static_cast<QFocusEvent *>(event)->reason());
                QCoreApplication::sendEvent(input, &out);
            }
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::InputMethod:
        case QEvent::InputMethodQuery:
            // The app's window keeps the keyboard: what comes to the
            // container while it has the focus is the page's.
            if (QWidget *input = pageInput()) {
                QCoreApplication::sendEvent(input, event);
                return true;
            }
            break;
        default:
            break;
        }
    } else if (type == QEvent::MouseButtonPress && watched->isWidgetType() && !m_window.isNull() &&
               m_window->isAncestorOf(static_cast<QWidget *>(watched)) && !m_container->hasFocus()) {
        // A click into the page gives it the keys.
        m_container->setFocus(Qt::MouseFocusReason);
    }
    return QWidget::eventFilter(watched, event);
}

QWidget *EmbeddedBrowser::pageInput() const {
    if (m_view.isNull()) return nullptr;
    // The engine's widget that takes the page's input, made and remade by it.
    QWidget *input = m_view->focusProxy();
    return input != nullptr ? input : m_view.data();
}

void EmbeddedBrowser::placeWindow() {
    if (m_window.isNull()) return;
    // The container moves the native window; its size is the widget's own.
    m_window->setGeometry(QRect(QPoint(0, 0), m_container->size()));
}

void EmbeddedBrowser::enter(Qt::FocusReason reason) {
    QWidget *input = pageInput();
    if (input == nullptr) return;
    // The page's window never becomes the active one (Qt keeps the app's
    // window as the one with the keyboard), so the page is told of the focus
    // as its window would tell it.
    m_view->setFocus(reason);
    QFocusEvent in(QEvent::FocusIn, reason);
    QCoreApplication::sendEvent(input, &in);
}

bool EmbeddedBrowser::leave(bool forward) {
    QWidget *target = forward ? m_container->nextInFocusChain() : m_container->previousInFocusChain();
    while (target != nullptr && target != m_container && !takesTab(target))
        target = forward ? target->nextInFocusChain() : target->previousInFocusChain();
    if (target == nullptr || target == m_container) return false;
    target->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

QWebEngineView *EmbeddedBrowser::view() const { return m_view; }
