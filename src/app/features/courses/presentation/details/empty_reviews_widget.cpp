/*
 * Shows the no-reviews note as one centred label. retranslate fills its text from the widget's
 * locale, once in the constructor and again on each LocaleChange event, and text() reads it back.
 */
#include "features/courses/presentation/details/empty_reviews_widget.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "core/design_system/app_theme.h"
#include "core/widgets/app_text.h"
#include "generated/l10n/app_localizations.h"

EmptyReviewsWidget::EmptyReviewsWidget(QWidget *parent)
    : QWidget(parent),
      m_label(appText(AppTextStyle::workSans14pxRegular(), this,
                      {.colour = AppTheme::colors().gray600(), .alignment = Qt::AlignCenter}))
{
    setObjectName(QStringLiteral("emptyReviews"));
    m_label->setObjectName(QStringLiteral("noReviews"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 16, 0, 16);
    layout->addWidget(m_label);
    // The label is created empty in the initializer list, so this first call gives it its text.
    retranslate();
}

QString EmptyReviewsWidget::text() const
{
    return m_label->text();
}

void EmptyReviewsWidget::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LocaleChange)
        retranslate();
}

void EmptyReviewsWidget::retranslate()
{
    m_label->setText(AppLocalizations::of(locale()).courseDetailsScreenNoReviewsYetLabel());
}
