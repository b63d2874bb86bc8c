// The basic common widgets: the app bar, the buttons in their states, the
// icons, the soft card and the dashed divider.

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/components/favorite_button_component.h"
#include "core/design_system/app_theme.h"
#include "core/widgets/app_app_bar.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_icon.h"
#include "core/widgets/dashed_divider.h"
#include "core/widgets/soft_shadow_container.h"
#include "gallery.h"
#include "generated/l10n/app_localizations.h"

namespace {

QLabel *label(const QString &text, const TextStyle &style) {
    auto *item = new QLabel(text);
    item->setTextFormat(Qt::PlainText);
    item->setFont(style.font());
    item->setStyleSheet(QStringLiteral("color: %1;").arg(style.color.name()));
    item->setWordWrap(true);
    return item;
}

QWidget *buildCommonWidgets(state::Container &container, const QString &code) {
    const AppLocalizations &l10n = AppLocalizations::of(code);
    const AppColor &colors = AppTheme::colors();
    auto *page = new QWidget;
    page->setObjectName("scaffold");
    page->setAutoFillBackground(true);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 24);
    column->setSpacing(16);
    auto *heart = new FavoriteButtonComponent(true, [] {});
    column->addWidget(
        new AppAppBar(container, new QLabel(l10n.changePasswordScreenSaveChangesButtonLabel()), true, {heart}));
    auto *body = new QVBoxLayout;
    body->setContentsMargins(24, 0, 24, 0);
    body->setSpacing(16);
    column->addLayout(body);
    body->addWidget(new AppFilledButton(l10n.checkoutScreenProceedToPaymentButtonLabel(), [] {}));
    body->addWidget(new AppFilledButton(l10n.checkoutScreenProceedToPaymentButtonLabel()));
    body->addWidget(AppFilledButton::withIcon(l10n.noInternetConnectionScreenRetryButtonLabel(),
                                              AppIcon::asset("assets/icons/refresh.svg", 24, colors.white()), [] {}));
    body->addWidget(new AppOutlinedButton(l10n.checkoutScreenApplyCouponButtonLabel(), [] {}));
    body->addWidget(new AppOutlinedButton(
        l10n.noInternetConnectionScreenBrowseOfflineCoursesButtonLabel(), [] {},
        AppIcon::asset("assets/icons/streamline.svg", 24, colors.primary())));
    body->addWidget(new AppOutlinedButton(l10n.checkoutScreenApplyCouponButtonLabel()));
    auto *row = new QHBoxLayout;
    row->addWidget(new AppTextButton(l10n.appUpdateScreenRemindMeLaterButtonLabel(), [] {}));
    row->addStretch(1);
    row->addWidget(new AppTextButton(l10n.appUpdateScreenRemindMeLaterButtonLabel()));
    body->addLayout(row);

    auto *icons = new QHBoxLayout;
    icons->setSpacing(12);
    icons->addWidget(new FavoriteButtonComponent(false, [] {}));
    icons->addWidget(new FavoriteButtonComponent(true, [] {}));
    icons->addWidget(AppIcon::asset("assets/icons/star_filled.svg", 24, colors.warning()));
    icons->addWidget(AppIcon::asset("assets/icons/search.svg", 24, colors.black()));
    icons->addWidget(AppIcon::asset("assets/icons/lock.svg", 24, colors.black()));
    icons->addWidget(AppIcon::asset("assets/icons/whatsapp.svg", 24, colors.green()));
    icons->addWidget(AppIcon::asset("assets/icons/delete_forever.svg", 24, colors.error()));
    icons->addStretch(1);
    body->addLayout(icons);

    auto *card = new QWidget;
    auto *cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(0, 0, 0, 0);
    cardColumn->setSpacing(12);
    cardColumn->addWidget(label(l10n.courseDetailsScreenAboutCourseLabel(), AppTextStyle::workSans16pxSemibold()));
    cardColumn->addWidget(new DashedDivider(1, colors.gray600(), 6, 4));
    cardColumn->addWidget(label(l10n.mainScreenBottomNavBarExploreLabel(),
                                AppTextStyle::workSans14pxRegular().withColor(colors.gray700())));
    body->addWidget(new SoftShadowContainer(card, QMargins(16, 16, 16, 16)));
    return page;
}

const gallery::Registrar registrar{{QStringLiteral("common_widgets"), &buildCommonWidgets}};

} // namespace
