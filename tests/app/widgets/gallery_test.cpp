/*
 * Builds one page of the app's common widgets (an app bar with a favorite button, filled, outlined
 * and text buttons made with and without a handler, favorite buttons and icons), grabs it as an
 * image and saves it as a PNG for each language. The test renders English, then Arabic, and checks
 * that each saved file loads back as a non-null image.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QVBoxLayout>

#include "core/components/favorite_button_component.h"
#include "core/design_system/app_theme.h"
#include "core/routes/app_router.h"
#include "core/widgets/app_app_bar.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_icon.h"
#include "generated/l10n/app_localizations.h"

namespace {

// Renders the common widgets in one language to <build>/gallery/widgets_<code>.png.
QString renderGallery(const QString &code) {
    const AppLocalizations &l10n = AppLocalizations::of(code);
    state::Container container;
    QWidget page;
    page.setObjectName("scaffold");
    // Only Arabic lays the page out right to left, so its image shows every row mirrored.
    page.setLayoutDirection(code == "ar" ? Qt::RightToLeft : Qt::LeftToRight);
    page.setAutoFillBackground(true);
    auto *column = new QVBoxLayout(&page);
    column->setContentsMargins(0, 0, 0, 24);
    column->setSpacing(16);
    // The heart is made before the app bar and handed to it in the list of actions the bar shows.
    auto *heart = new FavoriteButtonComponent(true, [] {});
    column->addWidget(new AppAppBar(container, new QLabel(l10n.changePasswordScreenSaveChangesButtonLabel()), true,
                                    {heart}));
    auto *body = new QVBoxLayout;
    body->setContentsMargins(24, 0, 24, 0);
    body->setSpacing(16);
    column->addLayout(body);
    body->addWidget(new AppFilledButton(l10n.checkoutScreenProceedToPaymentButtonLabel(), [] {}));
    body->addWidget(new AppFilledButton(l10n.checkoutScreenProceedToPaymentButtonLabel()));
    body->addWidget(AppFilledButton::withIcon(
        l10n.appUpdateScreenUpdateNowButtonLabel(),
        AppIcon::asset("assets/icons/back_outline.svg", 20, AppTheme::colors().white()), [] {}));
    body->addWidget(new AppOutlinedButton(l10n.checkoutScreenApplyCouponButtonLabel(), [] {}));
    body->addWidget(new AppOutlinedButton(l10n.checkoutScreenApplyCouponButtonLabel()));
    auto *row = new QHBoxLayout;
    row->addWidget(new AppTextButton(l10n.appUpdateScreenRemindMeLaterButtonLabel(), [] {}));
    row->addStretch(1);
    row->addWidget(new AppTextButton(l10n.appUpdateScreenRemindMeLaterButtonLabel()));
    body->addLayout(row);
    auto *icons = new QHBoxLayout;
    icons->addWidget(new FavoriteButtonComponent(false, [] {}));
    icons->addWidget(new FavoriteButtonComponent(true, [] {}));
    icons->addWidget(AppIcon::asset("assets/icons/star_filled.svg", 24, AppTheme::colors().warning()));
    icons->addStretch(1);
    body->addLayout(icons);
    // The width stays at 390 while the height comes from the layout's size hint, so the image
    // grows with however many widgets the column holds.
    page.resize(390, page.sizeHint().height());
    page.show();
    const QImage image = page.grab().toImage();
    QDir().mkpath(NORVELANTA_GALLERY_DIR);
    const QString file = QStringLiteral(NORVELANTA_GALLERY_DIR "/widgets_%1.png").arg(code);
    // An empty string means the save failed, and the test then fails with the language code in its
    // message.
    return image.save(file) ? file : QString();
}

TEST(GalleryTest, RendersTheWidgetsInEnglishAndArabic) {
    // The theme is applied to the running application before either page is built, so both images
    // use its colors; the cast needs the test to run inside a QApplication.
    AppTheme::apply(*qobject_cast<QApplication *>(QCoreApplication::instance()));
    for (const QString &code : {QStringLiteral("en"), QStringLiteral("ar")}) {
        const QString file = renderGallery(code);
        ASSERT_FALSE(file.isEmpty()) << code.toStdString();
        EXPECT_FALSE(QImage(file).isNull());
    }
}

}  // namespace
