#include "core/extensions/screen_ref_extension.h"

#include "core/api/error_handler.h"
#include "core/design_system/app_theme.h"
#include "core/utils/snack_bars.h"

namespace screen_ref_detail {

void FeedbackListener::previousWasLoading() {
    if (m_handleLoading) m_dialog.close();
}

void FeedbackListener::nextIsLoading() {
    if (!m_handleLoading) return;
    // One dialog per listener, even if two loading values come in a row.
    if (!m_dialog.isOpen()) m_dialog = StateDialogs::showLoadingDialog(m_screen);
}

void FeedbackListener::nextIsError(const std::exception_ptr &error) {
    const QString message = errorMessage(error);
    if (message.isEmpty()) return;
    // The design system's error colour, as every error bar.
    SnackBars::show(m_screen, message, AppTheme::colors().error(), SnackBars::defaultTextStyle());
}

} // namespace screen_ref_detail
