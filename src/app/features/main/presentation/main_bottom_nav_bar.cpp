/*
 * Builds the main screen's bottom bar from a fixed list of five items. Each item becomes a tab
 * button holding a small plain icon, a larger highlighted icon and a label. A tab draws only its
 * children: setSelected swaps which icon is visible and restyles the label, and a locale change
 * reloads the label through the item's function. The bar gives the tabs equal stretch under a
 * painted shadow strip and reports taps by index. It marks as selected only the index it is given.
 */
#include "features/main/presentation/main_bottom_nav_bar.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

#include "core/design_system/app_theme.h"
#include "core/routes/snack_bar_host.h"
#include "core/widgets/accessibility.h"
#include "core/widgets/app_icon.h"
#include "generated/l10n/app_localizations.h"

namespace {

// Unselected icons are 24 px and the selected one 32 px; the shadow strip is 6 px high, kept free
// by the bar layout's top margin.
constexpr int kTabIconSize = 24;
constexpr int kSelectedIconSize = 32;
constexpr int kShadow = 6;

// Each label function looks up one text for a locale; a tab keeps the pointer and calls it again
// when its own locale changes.
QString exploreLabel(const QLocale &l) {
    return AppLocalizations::of(l).mainScreenBottomNavBarExploreLabel();
}
QString searchLabel(const QLocale &l) {
    return AppLocalizations::of(l).mainScreenBottomNavBarSearchLabel();
}
QString myCoursesLabel(const QLocale &l) {
    return AppLocalizations::of(l).mainScreenBottomNavBarMyCoursesLabel();
}
QString wishlistLabel(const QLocale &l) {
    return AppLocalizations::of(l).mainScreenBottomNavBarWishlistLabel();
}
QString profileLabel(const QLocale &l) {
    return AppLocalizations::of(l).mainScreenBottomNavBarProfileLabel();
}

} // namespace

// The order here is the tab order: a tab's position is the index that tapped reports and that the
// main screen uses for its window title. Only Explore keeps its file's colours while unselected.
QList<MainNavItem> MainBottomNavBar::items() {
    return {
        {QStringLiteral("assets/icons/explore.svg"), true, &exploreLabel},
        {QStringLiteral("assets/icons/search.svg"), false, &searchLabel},
        {QStringLiteral("assets/icons/streamline.svg"), false, &myCoursesLabel},
        {QStringLiteral("assets/icons/favourite_filled.svg"), false, &wishlistLabel},
        {QStringLiteral("assets/icons/profile.svg"), false, &profileLabel},
    };
}

MainNavTab::MainNavTab(const MainNavItem &item, QWidget *parent) : QAbstractButton(parent), m_item(item) {
    Accessibility::setRole(this, QAccessible::PageTab);
    setCursor(Qt::PointingHandCursor);
    // Reached with the Tab key only; a click does not give it focus.
    setFocusPolicy(Qt::TabFocus);
    const BottomNavigationTheme &theme = AppTheme::current().bottomNavigation;
    // No colour means the plain icon is left untinted, in the file's own colours.
    const std::optional<QColor> plainColour =
        item.keepsColoursUnselected ? std::nullopt : std::optional<QColor>(theme.unselectedColor);
    m_plain = AppIcon::asset(item.icon, kTabIconSize, plainColour);
    m_highlighted = AppIcon::asset(item.icon, kSelectedIconSize, theme.selectedColor);
    m_label = new QLabel(this);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setAlignment(Qt::AlignCenter);
    // Inside a button a label would draw in the button's text colour.
    m_label->setForegroundRole(QPalette::WindowText);
    // The icons and the label let the mouse through, so a press lands on the button itself and
    // clicked fires.
    for (QWidget *child :
         {static_cast<QWidget *>(m_plain), static_cast<QWidget *>(m_highlighted), static_cast<QWidget *>(m_label)})
        child->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 8, 4, 8);
    layout->setSpacing(2);
    // The icon slot is as high as the big icon, so the labels never move.
    auto *iconSlot = new QWidget(this);
    iconSlot->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Fixed at the selected icon's 32 px, so swapping in the 24 px icon leaves the label where it
    // was.
    iconSlot->setFixedHeight(kSelectedIconSize);
    auto *slotLayout = new QHBoxLayout(iconSlot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    slotLayout->addWidget(m_plain, 0, Qt::AlignCenter);
    slotLayout->addWidget(m_highlighted, 0, Qt::AlignCenter);
    layout->addWidget(iconSlot);
    layout->addWidget(m_label);
    // Starts in the plain look; the label text is then set for the tab's current locale.
    setSelected(false);
    retranslate();
}

// Both icons always exist; selecting only changes which one is visible, plus the label's font and
// colour from the bottom navigation theme.
void MainNavTab::setSelected(bool selected) {
    m_selected = selected;
    m_plain->setVisible(!selected);
    m_highlighted->setVisible(selected);
    const BottomNavigationTheme &theme = AppTheme::current().bottomNavigation;
    const TextStyle &style = selected ? theme.selectedLabelStyle : theme.unselectedLabelStyle;
    m_label->setFont(style.font());
    // The colour goes into WindowText, the role the label was told to use for its text.
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, selected ? theme.selectedColor : theme.unselectedColor);
    m_label->setPalette(palette);
}

AppIcon *MainNavTab::shownIcon() const {
    return m_selected ? m_highlighted : m_plain;
}

QString MainNavTab::label() const {
    return m_label->text();
}

// QWidget's hint, which comes from the layout: the margins, the 32 px icon slot, the 2 px spacing
// and the label.
QSize MainNavTab::sizeHint() const {
    return QWidget::sizeHint();
}

void MainNavTab::paintEvent(QPaintEvent *) {
    // Nothing: a tap shows no ink, and the navigator marks the keyboard's
    // focus.
}

void MainNavTab::changeEvent(QEvent *event) {
    QAbstractButton::changeEvent(event);
    // Only the label depends on the language; the icons and the selection stay as they are.
    if (event->type() == QEvent::LocaleChange) retranslate();
}

void MainNavTab::retranslate() {
    m_label->setText(m_item.label(locale()));
}

MainBottomNavBar::MainBottomNavBar(QWidget *parent) : QWidget(parent) {
    Accessibility::setRole(this, QAccessible::PageTabList);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, kShadow, 0, 0);
    layout->setSpacing(0);
    const QList<MainNavItem> all = items();
    for (int i = 0; i < all.size(); ++i) {
        auto *tab = new MainNavTab(all[i], this);
        // Named tab0 to tab4 by position.
        tab->setObjectName(QStringLiteral("tab%1").arg(i));
        tab->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // Emits the index only: the selection changes once the owner calls setCurrentIndex.
        connect(tab, &QAbstractButton::clicked, this, [this, i] { emit tapped(i); });
        // Equal stretch with Expanding width gives each tab the same share of the bar.
        layout->addWidget(tab, 1);
        m_tabs.append(tab);
    }
    setCurrentIndex(0);
    SnackBarHost::keepClear(this);
}

// An index outside 0 to count minus one is still stored, but leaves every tab unselected.
void MainBottomNavBar::setCurrentIndex(int index) {
    m_current = index;
    for (int i = 0; i < m_tabs.size(); ++i)
        m_tabs[i]->setSelected(i == index);
}

void MainBottomNavBar::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const QColor background = AppTheme::current().bottomNavigation.background;
    // A soft shadow above the white bar, as of a raised surface.
    QLinearGradient shadow(0, 0, 0, kShadow);
    shadow.setColorAt(0, QColor(0, 0, 0, 0));
    shadow.setColorAt(1, QColor(0, 0, 0, 22));
    painter.fillRect(QRect(0, 0, width(), kShadow), shadow);
    // The theme's background when it is valid, else white, below the strip.
    painter.fillRect(QRect(0, kShadow, width(), height() - kShadow),
                     background.isValid() ? background : QColor(Qt::white));
}
