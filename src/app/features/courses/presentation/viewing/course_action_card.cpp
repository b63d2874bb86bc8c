/*
 * Lays out the action card as a centred row holding its icon and bold title; setTitle replaces the
 * title's text later without rebuilding the row.
 */
#include "features/courses/presentation/viewing/course_action_card.h"

#include <QHBoxLayout>
#include <QLabel>

#include "core/design_system/app_theme.h"
#include "core/widgets/app_icon.h"
#include "core/widgets/app_text.h"

CourseActionCard::CourseActionCard(const QString &title, const QString &iconPath, std::function<void()> onTap,
                                   QWidget *parent)
    : TapArea(std::move(onTap), parent),
      m_title(appText(AppTextStyle::workSans14pxBold(), nullptr, {.wordWrap = false})) {
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 12, 8, 12);
    row->setSpacing(8);
    // The equal stretches on both sides keep the icon and title together in the middle of the
    // card, however wide it grows.
    row->addStretch(1);
    row->addWidget(AppIcon::asset(iconPath, 28));
    m_title->setText(title);
    row->addWidget(m_title);
    row->addStretch(1);
}

void CourseActionCard::setTitle(const QString &title) {
    m_title->setText(title);
}
