/*
 * Keeps one child at the largest centred rectangle of a fixed width-to-height ratio. Each resize,
 * and each accepted setRatio, calls place, which gives the child the rectangle that fitted
 * computes.
 */
#include "core/widgets/aspect_ratio_box.h"

#include <cmath>

AspectRatioBox::AspectRatioBox(QWidget *child, double ratio, QWidget *parent)
    : QWidget(parent), m_child(child), m_ratio(ratio > 0 && std::isfinite(ratio) ? ratio : 1.0) {
    if (m_child) m_child->setParent(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void AspectRatioBox::setRatio(double ratio) {
    if (!(ratio > 0) || !std::isfinite(ratio) || ratio == m_ratio) return;
    m_ratio = ratio;
    place();
}

QRect AspectRatioBox::fitted(QSize size, double ratio) {
    if (size.isEmpty()) return {};
    int width = size.width();
    // Full width comes first: a 300x100 box at ratio 2 wants height 150, which is too tall, so the
    // height becomes 100 and the width 200, at x 50.
    int height = int(std::lround(width / ratio));
    if (height > size.height()) {
        height = size.height();
        width = int(std::lround(height * ratio));
    }
    return {(size.width() - width) / 2, (size.height() - height) / 2, width, height};
}

void AspectRatioBox::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    place();
}

void AspectRatioBox::place() {
    if (m_child) m_child->setGeometry(fitted(size(), m_ratio));
}
