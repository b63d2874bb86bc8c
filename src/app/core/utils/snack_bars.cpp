/*
 * Builds the app's floating snack bars. Each kind picks a background and text style: success uses
 * the primary colour, error the error colour, and warning the default dark bar. Each is then
 * handed through show to the window's snack bar host, which logs and returns false when there is
 * none.
 */
#include "core/utils/snack_bars.h"

#include "core/design_system/app_theme.h"
#include "core/routes/snack_bar_host.h"
#include "core/utils/logger.h"
#include "core/widgets/snack_bar_content.h"
#include "generated/l10n/app_localizations.h"

TextStyle SnackBars::defaultTextStyle() {
    TextStyle style = AppTextStyle::workSans16pxRegular();
    style.color = AppTheme::colors().white();
    return style;
}

void SnackBars::showSuccessSnackBar(const QWidget *context, const QString &message) {
    const AppColor &colors = AppTheme::colors();
    // Success and error bars differ only in background; both use 14px regular white text, not the
    // 16px of defaultTextStyle.
    show(context, message, colors.primary(), AppTextStyle::workSans14pxRegular().withColor(colors.white()));
}

void SnackBars::showErrorSnackBar(const QWidget *context, const QString &message) {
    const AppColor &colors = AppTheme::colors();
    show(context, message, colors.error(), AppTextStyle::workSans14pxRegular().withColor(colors.white()));
}

void SnackBars::showWarningSnackBar(const QWidget *context) {
    // The warning's text is read from the catalogue in the locale of `context`, so `context` must
    // not be null.
    show(context, AppLocalizations::of(context->locale()).paymentMethodsBottomSheetPaymentMethodRequiredError(),
         defaultBackground(),
         AppTextStyle::workSans14pxRegular().withColor(AppTheme::colors().white()));
}

bool SnackBars::show(const QWidget *context, const QString &text, QColor background, const TextStyle &style) {
    SnackBarHost *host = SnackBarHost::of(context);
    if (host == nullptr) {
        Logger::e(QStringLiteral("snack bar with no window to show it in"));
        return false;
    }
    host->enqueueMessage(new SnackBarContent(text, background, style));
    return true;
}
