/*
 * Builds the centred icon, title and description shown when the learner has no courses, and keeps
 * both texts in the widget's locale. The constructor stacks stretch, icon, title, description and
 * stretch so the group sits vertically centred. It then fills the texts through retranslate, which
 * changeEvent calls again on each locale change.
 */
#include "features/courses/presentation/widgets/empty_my_courses_view.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "core/design_system/app_theme.h"
#include "core/widgets/app_icon.h"
#include "core/widgets/app_text.h"
#include "generated/l10n/app_localizations.h"

EmptyMyCoursesView::EmptyMyCoursesView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("emptyMyCoursesView"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    column->addStretch(1);
    column->addWidget(AppIcon::asset(QStringLiteral("assets/icons/empty_courses.svg"), 120, AppTheme::primary()), 0,
                      Qt::AlignHCenter);
    m_title = appText(AppTextStyle::workSans20pxSemibold(), this, {.alignment = Qt::AlignCenter});
    m_title->setObjectName(QStringLiteral("emptyMyCoursesTitle"));
    column->addWidget(m_title);
    m_description = appText(AppTextStyle::workSans14pxRegular(), this,
                            {.colour = AppTheme::colors().gray700(), .alignment = Qt::AlignCenter});
    column->addWidget(m_description);
    column->addStretch(1);
    // Both labels are built empty and get their text only here, so this call must come after both
    // exist.
    retranslate();
}

void EmptyMyCoursesView::retranslate()
{
    const AppLocalizations &texts = AppLocalizations::of(locale());
    m_title->setText(texts.myCoursesScreenEmptyViewTitle());
    m_description->setText(texts.myCoursesScreenEmptyViewDescription());
}

void EmptyMyCoursesView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The base handler runs first; only a LocaleChange refreshes the two texts.
    if (event->type() == QEvent::LocaleChange)
        retranslate();
}
