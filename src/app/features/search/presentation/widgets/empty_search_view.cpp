#include "features/search/presentation/widgets/empty_search_view.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "core/design_system/app_theme.h"
#include "core/widgets/app_icon.h"
#include "core/widgets/app_text.h"
#include "generated/l10n/app_localizations.h"

EmptySearchView::EmptySearchView(QWidget *parent)
    : QWidget(parent),
      m_title(appText(AppTextStyle::workSans20pxSemibold(), this, {.alignment = Qt::AlignCenter})),
      m_description(appText(AppTextStyle::workSans14pxRegular(), this,
                            {.colour = AppTheme::colors().gray700(), .alignment = Qt::AlignCenter}))
{
    setObjectName(QStringLiteral("emptySearchView"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    column->addStretch(1);
    column->addWidget(AppIcon::asset(QStringLiteral("assets/icons/empty_search.svg"), 120, AppTheme::primary()), 0,
                      Qt::AlignHCenter);
    column->addSpacing(8);
    column->addWidget(m_title);
    column->addWidget(m_description);
    column->addStretch(1);
    retranslate();
}

QString EmptySearchView::titleText() const
{
    return m_title->text();
}

void EmptySearchView::retranslate()
{
    const AppLocalizations &l10n = AppLocalizations::of(locale());
    m_title->setText(l10n.searchScreenEmptyViewTitle());
    m_description->setText(l10n.searchScreenEmptyViewDescription());
}

void EmptySearchView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LocaleChange)
        retranslate();
}
