/*
 * Builds the offline screen. It has the same centred picture, title and instruction column as the
 * maintenance screen, followed by a row with the retry and browse-offline buttons. The two
 * callbacks are moved into the buttons unchanged.
 */
#include "features/global_config/presentation/no_internet_screen.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/design_system/app_text_style.h"
#include "core/design_system/app_theme.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_icon.h"
#include "core/widgets/app_image.h"
#include "core/widgets/screen_frame.h"
#include "features/global_config/presentation/widgets/overlay_text.h"
#include "generated/l10n/app_localizations.h"

NoInternetScreen::NoInternetScreen(std::function<void()> onRetry, std::function<void()> onBrowseOffline,
                                   QWidget *parent)
    : QWidget(parent) {
    const AppLocalizations &l10n = AppLocalizations::current();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addStretch(1);
    layout->addWidget(
        AppImage::asset(QStringLiteral("assets/images/no_internet.png"), Qt::KeepAspectRatio, std::nullopt, 250), 0,
        Qt::AlignHCenter);
    layout->addSpacing(24);
    layout->addWidget(overlayText(l10n.noInternetConnectionScreenTitle(), AppTextStyle::workSans20pxSemibold()));
    layout->addSpacing(8);
    layout->addWidget(overlayText(l10n.noInternetConnectionScreenInstruction(),
                                  AppTextStyle::workSans16pxRegular().withColor(QColor::fromRgba(0xFF767575))));
    // The buttons come after the second stretch, so they stay at the bottom while the picture and
    // texts are centred in the space above them.
    layout->addStretch(1);

    m_retry =
        AppFilledButton::withIcon(l10n.noInternetConnectionScreenRetryButtonLabel(),
                                  AppIcon::asset(QStringLiteral("assets/icons/refresh.svg"), 20), std::move(onRetry));
    m_browseOffline = new AppOutlinedButton(
        l10n.noInternetConnectionScreenBrowseOfflineCoursesButtonLabel(), std::move(onBrowseOffline),
        AppIcon::asset(QStringLiteral("assets/icons/streamline.svg"), 20, AppTheme::primary()));
    // The buttons keep a form's readable width, centred, in a wide window.
    auto *buttons = new QWidget(this);
    buttons->setMaximumWidth(ScreenFrame::kReadableColumnWidth);
    auto *column = ScreenFrame::columnLayout(buttons);
    column->addWidget(m_retry);
    column->addSpacing(12);
    column->addWidget(m_browseOffline);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    // With a factor of 1000 against 1 and 1 for the side stretches, the buttons take about 99.8%
    // of the spare width until they reach their maximum. What is left then splits evenly between
    // the sides.
    row->addWidget(buttons, 1000);
    row->addStretch(1);
    // addLayout gives the row its parent, which is why it was created without one.
    layout->addLayout(row);
}
