#include "features/global_config/presentation/widgets/overlay_wrapper.h"

#include <QResizeEvent>
#include <QVBoxLayout>

OverlayWrapper::OverlayWrapper(QWidget *child, QWidget *parent) : QWidget(parent), m_child(child) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
}

void OverlayWrapper::setOverlay(QWidget *overlay) {
    if (overlay == m_overlay) return;
    delete m_overlay.data();
    m_overlay = overlay;
    if (overlay == nullptr) {
        m_child->setEnabled(true);
        return;
    }
    // Disabled before the overlay shows, so focus leaves the child at once.
    m_child->setEnabled(false);
    overlay->setParent(this);
    overlay->setGeometry(rect());
    overlay->setAutoFillBackground(true);
    overlay->raise();
    overlay->show();
    overlay->setFocus(Qt::OtherFocusReason);
}

void OverlayWrapper::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    if (m_overlay) m_overlay->setGeometry(rect());
}
