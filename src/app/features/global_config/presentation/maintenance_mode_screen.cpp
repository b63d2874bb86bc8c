/*
 * Builds the maintenance screen as one centred column: a picture, a title and an instruction line,
 * with fixed spacing between two equal stretches. All its strings come from the current
 * localisation.
 */
#include "features/global_config/presentation/maintenance_mode_screen.h"

#include <QLabel>
#include <QVBoxLayout>

#include "core/design_system/app_text_style.h"
#include "core/widgets/accessibility.h"
#include "core/widgets/app_image.h"
#include "features/global_config/presentation/widgets/overlay_text.h"
#include "generated/l10n/app_localizations.h"

MaintenanceModeScreen::MaintenanceModeScreen(QWidget *parent) : QWidget(parent) {
    // Strong focus lets the overlay wrapper hand the focus to this screen even though the screen
    // has no buttons to take it.
    setFocusPolicy(Qt::StrongFocus);
    // A screen of its own, named by its title.
    Accessibility::setRole(this, QAccessible::Pane);
    const AppLocalizations &l10n = AppLocalizations::current();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    // This stretch and the matching one at the end split the leftover height equally, which keeps
    // the content vertically centred at any window height.
    layout->addStretch(1);
    layout->addWidget(
        AppImage::asset(QStringLiteral("assets/images/update.png"), Qt::KeepAspectRatio, std::nullopt, 250), 0,
        Qt::AlignHCenter);
    layout->addSpacing(24);
    layout->addWidget(overlayText(l10n.maintenanceModeScreenTitle(), AppTextStyle::workSans20pxSemibold()));
    layout->addSpacing(8);
    layout->addWidget(overlayText(l10n.maintenanceModeScreenInstruction(),
                                  AppTextStyle::workSans16pxRegular().withColor(QColor::fromRgba(0xFF767575))));
    layout->addStretch(1);
}
