#include "modules/web/payment_web_page.h"

#include <QTimer>
#include <QWebEngineSettings>

#include "core/utils/web_link.h"
#include "features/checkout/presentation/payment_navigation.h"

PaymentWebPage::PaymentWebPage(QWebEngineProfile *profile, QObject *parent) : QWebEnginePage(profile, parent)
{
    settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
    // A gateway step may open a window: it opens here, under the same rule.
    settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
}

void PaymentWebPage::open(const QUrl &address)
{
    m_ownLoadPending = true;
    load(address);
}

bool PaymentWebPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (m_ended)
        return false;
    // The page has no address bar: a typed navigation is the app's load.
    if (m_ownLoadPending && isMainFrame && type == NavigationTypeTyped) {
        m_ownLoadPending = false;
        return isWebLink(url);
    }
    const PaymentNavigation next = paymentNavigationFor(url.toString(QUrl::FullyEncoded));
    if (next != PaymentNavigation::proceed) {
        m_ended = true;
        const PaymentWebViewResult result =
            next == PaymentNavigation::success ? PaymentWebViewResult::success : PaymentWebViewResult::failure;
        QTimer::singleShot(0, this, [this, result] { emit paymentEnded(result); });
        return false;
    }
    return !isMainFrame || isWebLink(url);
}

QWebEnginePage *PaymentWebPage::createWindow(WebWindowType)
{
    // The window's address is then loaded into this page, so it passes the
    // end rule as any other navigation.
    return this;
}
