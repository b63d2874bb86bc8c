#include "core/routes/snack_bar_host.h"

#include <QEvent>
#include <QVBoxLayout>

namespace {
constexpr int kMargin = 16;
}

SnackBarHost::SnackBarHost(QWidget *parent) : QWidget(parent), m_layout(new QVBoxLayout(this)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    parent->installEventFilter(this);
    hide();
}

SnackBarHost *SnackBarHost::of(const QWidget *widget) {
    for (const QWidget *w = widget; w != nullptr; w = w->parentWidget())
        if (auto *host = w->findChild<SnackBarHost *>(QString(), Qt::FindDirectChildrenOnly)) return host;
    return nullptr;
}

void SnackBarHost::showMessage(QWidget *message) {
    m_layout->addWidget(message);
    message->show();
    place();
}

void SnackBarHost::removeMessage(QWidget *message) {
    if (message == nullptr || message->parentWidget() != this) return;
    m_layout->removeWidget(message);
    message->deleteLater();
    message->hide();
    place();
}

QList<QWidget *> SnackBarHost::messages() const {
    QList<QWidget *> shown;
    for (int i = 0; i < m_layout->count(); ++i)
        if (QWidget *w = m_layout->itemAt(i)->widget(); w != nullptr && !w->isHidden()) shown << w;
    return shown;
}

bool SnackBarHost::eventFilter(QObject *watched, QEvent *event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) place();
    return QWidget::eventFilter(watched, event);
}

bool SnackBarHost::event(QEvent *event) {
    // A message that deletes itself leaves the layout; the strip follows.
    if (event->type() == QEvent::ChildRemoved || event->type() == QEvent::LayoutRequest) place();
    return QWidget::event(event);
}

void SnackBarHost::place() {
    QWidget *parent = parentWidget();
    if (parent == nullptr) return;
    if (messages().isEmpty()) {
        hide();
        return;
    }
    const int width = qMax(0, parent->width() - 2 * kMargin);
    const int height = qMin(m_layout->sizeHint().height(), parent->height());
    setGeometry(kMargin, parent->height() - height - kMargin, width, height);
    show();
    raise();
}
