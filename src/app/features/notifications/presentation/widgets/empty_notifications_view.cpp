#include "features/notifications/presentation/widgets/empty_notifications_view.h"

#include "core/design_system/app_theme.h"
#include "core/widgets/app_image.h"
#include "generated/l10n/app_localizations.h"

EmptyNotificationsView::EmptyNotificationsView(QWidget *parent)
    : EmptyStateView(AppImage::asset(QStringLiteral("assets/images/notification_empty.png"), Qt::KeepAspectRatio, 180, 180),
                     &AppLocalizations::notificationsScreenEmptyViewTitle,
                     &AppLocalizations::notificationsScreenEmptyViewDescription,
                     {.titleColour = AppTheme::colors().gray700(), .descriptionColour = AppTheme::colors().gray700()},
                     parent)
{
    setObjectName(QStringLiteral("emptyNotificationsView"));
}
