/*
 * Builds the page shown for a route that cannot be opened: a centred title, the requested location
 * and a button that goes to the splash route. The language is read once, at construction, so a
 * later change of language does not retitle a page already on view.
 */
#include "core/routes/route_error_screen.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/routes/app_router.h"
#include "features/localization/presentation/localization_notifier.h"
#include "state/container.h"

RouteErrorScreen::RouteErrorScreen(state::Container &container, const QString &requested, QWidget *parent)
    : QWidget(parent), m_requested(requested) {
    setAutoFillBackground(true);
    // This page is the last resort: it must come up whatever else fails.
    bool arabic = false;
    try {
        // Any exception from reading the language leaves the page in English instead of stopping
        // its construction.
        arabic = container.read(localizationNotifierProvider) == QStringLiteral("ar");
    } catch (...) {
    }
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    auto *title = new QLabel(arabic ? QStringLiteral("الصفحة غير موجودة") : QStringLiteral("Page not found"), this);
    title->setObjectName(QStringLiteral("title"));
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    // Plain text, so any markup in the requested location shows exactly as typed.
    auto *location = new QLabel(requested, this);
    location->setTextFormat(Qt::PlainText);
    location->setAlignment(Qt::AlignCenter);
    layout->addWidget(location);
    auto *home = new QPushButton(arabic ? QStringLiteral("الرئيسية") : QStringLiteral("Home"), this);
    layout->addWidget(home, 0, Qt::AlignCenter);
    layout->addStretch();
    // The router outlives every page, so the button may hold it.
    std::shared_ptr<AppRouter> router = container.read(appRouterProvider);
    connect(home, &QPushButton::clicked, this, [router] { router->go(QStringLiteral("/splash")); });
}
