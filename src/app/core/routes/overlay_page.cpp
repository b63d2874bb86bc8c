#include "core/routes/overlay_page.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "core/widgets/accessibility.h"

OverlayPage::OverlayPage(QWidget *content, OverlayOptions options, QWidget *parent)
    : QWidget(parent), m_content(content), m_options(options) {
    m_content->setParent(this);
    m_content->show();
    setFocusPolicy(Qt::StrongFocus);
    // Named by its content's first line (a dialog's title).
    Accessibility::setRole(this, QAccessible::Dialog);
    placeContent();
}

void OverlayPage::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Keys go to the overlay, not to the page it covers.
    if (!isAncestorOf(QApplication::focusWidget())) setFocus(Qt::PopupFocusReason);
}

void OverlayPage::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape && m_options.barrierDismissible) {
        event->accept();
        if (Navigator *navigator = Navigator::of(this)) navigator->closePage(this);
        return;
    }
    QWidget::keyPressEvent(event);
}

bool OverlayPage::event(QEvent *event) {
    // Content that changes its size (a sheet that opens another panel) asks
    // for a new layout; it is placed anew.
    if (event->type() == QEvent::LayoutRequest) placeContent();
    return QWidget::event(event);
}

void OverlayPage::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), m_options.barrierColor);
}

void OverlayPage::mousePressEvent(QMouseEvent *event) {
    // Clicks on the content's own children never get here; this is the barrier.
    event->accept();
    if (m_options.barrierDismissible && !m_content->geometry().contains(event->position().toPoint()))
        if (Navigator *navigator = Navigator::of(this)) navigator->closePage(this);
}

void OverlayPage::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    placeContent();
}

void OverlayPage::placeContent() {
    QSize size = m_content->sizeHint().expandedTo(m_content->minimumSize()).boundedTo(this->size());
    if (m_options.placement == OverlayOptions::Placement::Bottom) {
        size.setWidth(width());
        m_content->setGeometry(0, height() - size.height(), size.width(), size.height());
    } else {
        m_content->setGeometry((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(),
                               size.height());
    }
}
