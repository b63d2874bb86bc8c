/*
 * Builds the app's top bar: a back arrow that pops the router or falls back to the main route, a
 * 12-pixel gap that takes the arrow's place when it is hidden, the title, and the trailing
 * actions. A bar made with showBackButton always shows the arrow. Any other bar decides each time
 * it is shown, asking the Navigator that holds it whether a page lies below, and the router when
 * no Navigator holds it. The bar paints only its background colour; its children draw the rest.
 */
#include "core/widgets/app_app_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "core/design_system/app_theme.h"
#include "core/routes/app_router.h"
#include "core/routes/navigator.h"
#include "core/widgets/app_icon.h"
#include "core/widgets/app_text.h"
#include "core/widgets/mirrored_margins.h"

AppBackIcon::AppBackIcon(state::Container &container, QWidget *parent) : QToolButton(parent) {
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    m_icon =
        AppIcon::asset(QStringLiteral("assets/icons/back_outline.svg"), 24, QColor::fromRgba(0xFF000000), 24, 24, this);
    m_icon->setMirroredInRightToLeft(true);
    // The icon lets mouse events through, so a press on the icon reaches the button and emits
    // clicked.
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_icon, 0, Qt::AlignCenter);
    Navigator::markBackControl(this);
    // The container is captured by reference, so it must outlive the button. The router is read at
    // each click, not when the button is built.
    connect(this, &QToolButton::clicked, this, [&container] {
        std::shared_ptr<AppRouter> router = container.read(appRouterProvider);
        // On the first route there is nothing to pop, so the arrow goes to "/main" rather than
        // doing nothing.
        if (router->canPop())
            router->pop();
        else
            router->go(QStringLiteral("/main"));
    });
}

AppAppBar::AppAppBar(state::Container &container, QWidget *title, bool showBackButton, QList<QWidget *> actions,
                     std::optional<QColor> backgroundColor, QWidget *parent)
    : QWidget(parent) {
    const AppBarTheme &theme = AppTheme::current().appBar;
    m_background = backgroundColor.value_or(theme.background);
    setFixedHeight(theme.height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto *layout = new QHBoxLayout(this);
    MirroredMargins::apply(layout, QMargins(4, 0, 8, 0));
    layout->setSpacing(0);
    // Whether there is a page to go back to is known only once this bar's
    // page is on the stack: a screen builds its bar before it is pushed.
    m_back = new AppBackIcon(container, this);
    layout->addWidget(m_back);
    // The gap shows only while the arrow is hidden (setBackShown toggles the two oppositely), so
    // the title keeps off the bar's edge in either state.
    m_leadingGap = new QWidget(this);
    m_leadingGap->setFixedWidth(12);
    layout->addWidget(m_leadingGap);
    m_alwaysBack = showBackButton;
    m_container = &container;
    // This is only the starting state; showEvent replaces it for a bar not made with
    // showBackButton.
    setBackShown(showBackButton);
    m_title = title;
    if (title) {
        // Only a QLabel title takes the theme's font and foreground colour; any other title widget
        // keeps its own.
        if (auto *label = qobject_cast<QLabel *>(title)) {
            label->setFont(theme.titleStyle.font());
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, theme.foreground);
            label->setPalette(palette);
            // A course's title from the server stands by the back arrow.
            alignToLayoutSide(label);
        }
        layout->addSpacing(4);
        // The title's stretch of 1 pushes the actions to the end, as the plain stretch does when
        // there is no title.
        layout->addWidget(title, 1);
    } else {
        layout->addStretch(1);
    }
    for (QWidget *action : actions)
        layout->addWidget(action);
}

void AppAppBar::setBackShown(bool shown) {
    m_back->setVisible(shown);
    m_leadingGap->setVisible(!shown);
}

bool AppAppBar::pageBelowExists() const {
    // The Navigator holding the bar answers for the bar's own page; the router's canPop is the
    // fallback when none holds it.
    if (const Navigator *navigator = Navigator::of(this)) return navigator->hasPageBelow(this);
    return m_container->read(appRouterProvider)->canPop();
}

void AppAppBar::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // This runs on every show, not just the first, so the arrow follows the stack as it stands
    // when the page appears again.
    if (!m_alwaysBack) setBackShown(pageBelowExists());
}

QSize AppAppBar::sizeHint() const {
    return {QWidget::sizeHint().width(), AppTheme::current().appBar.height};
}

void AppAppBar::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
}
