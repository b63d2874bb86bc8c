/*
 * Builds the favourite heart as a checkable button that paints nothing itself and shows only its
 * child icon; showState sets the checked state, icon path and colour from m_isFavorite.
 */
#include "core/components/favorite_button_component.h"

#include <QHBoxLayout>

#include "core/design_system/app_theme.h"
#include "core/widgets/accessibility.h"
#include "core/widgets/app_icon.h"
#include "generated/l10n/app_localizations.h"

FavoriteButtonComponent::FavoriteButtonComponent(bool isFavorite, std::function<void()> onTap, QWidget *parent)
    : QAbstractButton(parent), m_isFavorite(isFavorite), m_onTap(std::move(onTap)) {
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_icon = AppIcon::asset(QString(), 24, std::nullopt, std::nullopt, std::nullopt, this);
    // Clicks pass through the icon to the button, so clicked still fires when the heart itself is
    // hit.
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_icon);
    // A toggle to assistive technology: checked while a favourite.
    setCheckable(true);
    Accessibility::setRole(this, QAccessible::Button);
    showState();
    Accessibility::setToolTip(this, [this](const AppLocalizations &texts) {
        // The text is chosen from isChecked(), which showState keeps equal to the flag.
        return isChecked() ? texts.a11yRemoveFromWishlistLabel() : texts.a11yAddToWishlistLabel();
    });
    connect(this, &QAbstractButton::clicked, this, [this] {
        // A checkable button has already toggled its checked state when clicked fires; flipping
        // the flag and calling showState brings both into line before onTap runs, so onTap sees
        // the new isFavorite().
        m_isFavorite = !m_isFavorite;
        showState();
        if (m_onTap) m_onTap();
    });
}

void FavoriteButtonComponent::showState() {
    setChecked(m_isFavorite);
    const AppColor &colors = AppTheme::colors();
    if (m_isFavorite) {
        m_icon->setPath(QStringLiteral("assets/icons/favourite_filled.svg"));
        m_icon->setColor(colors.primary());
    } else {
        m_icon->setPath(QStringLiteral("assets/icons/favourite_outlined.svg"));
        m_icon->setColor(colors.black());
    }
}
