#include "core/widgets/empty_state_view.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "core/design_system/app_theme.h"
#include "core/widgets/app_icon.h"
#include "core/widgets/app_text.h"
#include "generated/l10n/app_localizations.h"

EmptyStateView::EmptyStateView(const QString &iconPath, Text title, Text description, QWidget *parent)
    : QWidget(parent), m_titleOf(title), m_descriptionOf(description),
      m_title(appText(AppTextStyle::workSans20pxSemibold(), this, {.alignment = Qt::AlignCenter})),
      m_description(appText(AppTextStyle::workSans14pxRegular(), this,
                            {.colour = AppTheme::colors().gray700(), .alignment = Qt::AlignCenter}))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    column->addStretch(1);
    column->addWidget(AppIcon::asset(iconPath, 120, AppTheme::primary()), 0, Qt::AlignHCenter);
    column->addSpacing(8);
    column->addWidget(m_title);
    column->addWidget(m_description);
    column->addStretch(1);
    retranslate();
}

QString EmptyStateView::titleText() const
{
    return m_title->text();
}

void EmptyStateView::retranslate()
{
    const AppLocalizations &l10n = AppLocalizations::of(locale());
    m_title->setText((l10n.*m_titleOf)());
    m_description->setText((l10n.*m_descriptionOf)());
}

void EmptyStateView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LocaleChange)
        retranslate();
}
