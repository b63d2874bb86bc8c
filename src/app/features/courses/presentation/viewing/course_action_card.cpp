#include "features/courses/presentation/viewing/course_action_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

#include "core/design_system/app_theme.h"
#include "core/widgets/app_icon.h"
#include "core/widgets/app_text.h"
#include "core/widgets/key_activation.h"

CourseActionCard::CourseActionCard(const QString &title, const QString &iconPath, std::function<void()> onTap,
                                   QWidget *parent)
    : QWidget(parent), m_title(appText(AppTextStyle::workSans14pxBold(), nullptr, {.wordWrap = false})),
      m_onTap(std::move(onTap)) {
    setCursor(Qt::PointingHandCursor);
    if (m_onTap) KeyActivation::attach(this, m_onTap);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 12, 8, 12);
    row->setSpacing(8);
    row->addStretch(1);
    row->addWidget(AppIcon::asset(iconPath, 28));
    m_title->setText(title);
    row->addWidget(m_title);
    row->addStretch(1);
}

void CourseActionCard::setTitle(const QString &title) {
    m_title->setText(title);
}

void CourseActionCard::mousePressEvent(QMouseEvent *event) {
    // Taken, so that the release comes here too.
    if (event->button() == Qt::LeftButton && m_onTap) {
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void CourseActionCard::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap) {
        event->accept();
        m_onTap();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
