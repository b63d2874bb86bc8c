#include "features/main/presentation/main_tab_pages.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "core/design_system/app_text_style.h"
#include "features/courses/presentation/my_courses_screen.h"
#include "features/home/presentation/home_screen.h"
#include "features/profile/presentation/profile_screen.h"
#include "features/search/presentation/search_screen.h"
#include "features/wishlist/presentation/wishlist_screen.h"
#include "generated/l10n/app_localizations.h"

MainTabPages MainTabPages::defaults() {
    return {
        [](state::Container &container) -> QWidget * { return new HomeScreen(container); },
        [](state::Container &container) -> QWidget * { return new SearchScreen(container); },
        [](state::Container &container) -> QWidget * { return new MyCoursesScreen(container); },
        [](state::Container &container) -> QWidget * { return new WishlistScreen(container); },
        [](state::Container &container) -> QWidget * { return new ProfileScreen(container); },
    };
}

const state::Provider<MainTabPages> mainTabPagesProvider([](state::Ref) { return MainTabPages::defaults(); });

TabPlaceholderPage::TabPlaceholderPage(std::function<QString(const QLocale &)> title, QWidget *parent)
    : QWidget(parent), m_titleOf(std::move(title)), m_title(new QLabel(this)) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    m_title->setObjectName(QStringLiteral("title"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(AppTextStyle::workSans20pxSemibold().font());
    layout->addWidget(m_title);
    layout->addStretch();
    m_title->setText(m_titleOf(locale()));
}

QString TabPlaceholderPage::title() const {
    return m_title->text();
}

void TabPlaceholderPage::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LocaleChange) m_title->setText(m_titleOf(locale()));
}
