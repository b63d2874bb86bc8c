#include "features/onboarding/presentation/onboarding_page_view.h"

#include <algorithm>
#include <cmath>

#include <QEvent>
#include <QMouseEvent>
#include <QVariantAnimation>

namespace {
// A drag past this share of a page settles on the neighbour.
constexpr double kSettleShare = 0.2;
} // namespace

OnboardingPageView::OnboardingPageView(QWidget *parent) : QWidget(parent), m_animation(new QVariantAnimation(this)) {
    m_animation->setDuration(kPageChangeMs);
    m_animation->setEasingCurve(QEasingCurve::InOutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setOffset(value.toDouble()); });
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void OnboardingPageView::addPage(QWidget *page) {
    page->setParent(this);
    m_pages.append(page);
    place();
    page->show();
}

void OnboardingPageView::setTarget(int index) {
    if (index == m_target) return;
    m_target = index;
    emit currentPageChanged(index);
}

void OnboardingPageView::animateToPage(int index) {
    if (m_pages.isEmpty()) return;
    index = std::clamp(index, 0, count() - 1);
    setTarget(index);
    m_animation->stop();
    if (m_offset == index) return;
    m_animation->setStartValue(m_offset);
    m_animation->setEndValue(double(index));
    m_animation->start();
}

void OnboardingPageView::jumpToPage(int index) {
    if (m_pages.isEmpty()) return;
    m_animation->stop();
    index = std::clamp(index, 0, count() - 1);
    setTarget(index);
    setOffset(index);
}

void OnboardingPageView::setOffset(double offset) {
    if (offset == m_offset) return;
    m_offset = offset;
    place();
    emit offsetChanged(offset);
}

void OnboardingPageView::place() {
    const int direction = layoutDirection() == Qt::RightToLeft ? -1 : 1;
    for (int i = 0; i < m_pages.size(); ++i) {
        const int x = int(std::lround((i - m_offset) * width() * direction));
        m_pages[i]->setGeometry(x, 0, width(), height());
    }
}

double OnboardingPageView::dragPages(int dx) const {
    if (width() <= 0) return 0;
    const int direction = layoutDirection() == Qt::RightToLeft ? -1 : 1;
    // Dragging the content towards the start shows the next page.
    return -double(dx) * direction / width();
}

void OnboardingPageView::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    place();
}

void OnboardingPageView::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange) place();
}

void OnboardingPageView::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton || m_pages.isEmpty()) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_animation->stop();
    m_dragging = true;
    m_pressAt = event->position().toPoint();
    m_pressOffset = m_offset;
    event->accept();
}

void OnboardingPageView::mouseMoveEvent(QMouseEvent *event) {
    if (!m_dragging) return;
    const int dx = event->position().toPoint().x() - m_pressAt.x();
    setOffset(std::clamp(m_pressOffset + dragPages(dx), 0.0, double(count() - 1)));
}

void OnboardingPageView::mouseReleaseEvent(QMouseEvent *event) {
    if (!m_dragging || event->button() != Qt::LeftButton) return;
    m_dragging = false;
    const double moved = m_offset - m_pressOffset;
    const int from = int(std::lround(m_pressOffset));
    int settle = from;
    if (moved > kSettleShare)
        settle = int(std::ceil(m_offset));
    else if (moved < -kSettleShare)
        settle = int(std::floor(m_offset));
    animateToPage(settle);
}
