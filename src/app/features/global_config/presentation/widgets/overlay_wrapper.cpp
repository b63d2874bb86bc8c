#include "features/global_config/presentation/widgets/overlay_wrapper.h"

#include <QResizeEvent>
#include <QVBoxLayout>

#include "core/routes/navigator.h"
#include "core/widgets/accessibility.h"

OverlayWrapper::OverlayWrapper(QWidget *child, QWidget *parent) : QWidget(parent), m_child(child) {
    // The overlay hides the child from assistive technology too.
    Accessibility::holdLayers(this);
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
        Accessibility::layersChanged(m_child);
        // The focus goes back where it was, or to the page on top.
        if (!m_covered.isNull() && m_covered->isVisible() && m_covered->isEnabled())
            m_covered->setFocus(Qt::OtherFocusReason);
        else if (Navigator *navigator = navigatorIn(m_child))
            navigator->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (QWidget *focus = window()->focusWidget(); focus != nullptr && m_child->isAncestorOf(focus))
        m_covered = focus;
    // Disabled before the overlay shows, so focus leaves the child at once.
    m_child->setEnabled(false);
    Accessibility::setModal(overlay);
    overlay->setParent(this);
    overlay->setGeometry(rect());
    overlay->setAutoFillBackground(true);
    overlay->raise();
    overlay->show();
    overlay->setFocus(Qt::OtherFocusReason);
}

Navigator *OverlayWrapper::navigatorIn(QWidget *child) {
    if (auto *navigator = qobject_cast<Navigator *>(child)) return navigator;
    return child->findChild<Navigator *>();
}

void OverlayWrapper::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    if (m_overlay) m_overlay->setGeometry(rect());
}
