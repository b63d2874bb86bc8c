#include "features/notifications/presentation/widgets/empty_notifications_view.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "core/design_system/app_theme.h"
#include "core/widgets/app_image.h"
#include "core/widgets/app_text.h"
#include "generated/l10n/app_localizations.h"

EmptyNotificationsView::EmptyNotificationsView(QWidget *parent)
    : QWidget(parent),
      m_title(appText(AppTextStyle::workSans20pxSemibold(), this,
                      {.colour = AppTheme::colors().gray700(), .alignment = Qt::AlignCenter})),
      m_description(appText(AppTextStyle::workSans14pxRegular(), this,
                            {.colour = AppTheme::colors().gray700(), .alignment = Qt::AlignCenter}))
{
    setObjectName(QStringLiteral("emptyNotificationsView"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    column->addStretch(1);
    column->addWidget(AppImage::asset(QStringLiteral("assets/images/notification_empty.png"), Qt::KeepAspectRatio, 180, 180, this), 0, Qt::AlignHCenter);
    column->addSpacing(8);
    column->addWidget(m_title);
    column->addWidget(m_description);
    column->addStretch(1);
    retranslate();
}

QString EmptyNotificationsView::titleText() const
{
    return m_title->text();
}

void EmptyNotificationsView::retranslate()
{
    const AppLocalizations &l10n = AppLocalizations::of(locale());
    m_title->setText(l10n.notificationsScreenEmptyViewTitle());
    m_description->setText(l10n.notificationsScreenEmptyViewDescription());
}

void EmptyNotificationsView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LocaleChange)
        retranslate();
}
