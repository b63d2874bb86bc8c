#pragma once

#include <QUrl>
#include <QWebEnginePage>

#include "features/checkout/presentation/payment_webview_notifier.h"

// The gateway's page. Every navigation it starts (links, scripts,
// redirects, sub-frames) passes the end rule; the first that ends the
// payment is refused, and so is every one after it. The outcome is
// announced once, on the next turn of the event loop, never inside the
// engine's callback. Main frames go only to http and https; sub-frames (a
// card issuer's check) are left to their own schemes. A window the gateway
// opens (a script's or a link's to a new tab) opens in this page. What the
// gateway writes to its console is dropped: it may hold what the learner
// typed, and the payment is off the record.
class PaymentWebPage final : public QWebEnginePage {
    Q_OBJECT

public:
    // `profile` must outlive the page.
    PaymentWebPage(QWebEngineProfile *profile, QObject *parent = nullptr);

    // Loads the gateway's address with a plain GET; this load is the app's
    // own, not a navigation the page starts.
    void open(const QUrl &address);
    bool ended() const { return m_ended; }

signals:
    void paymentEnded(PaymentWebViewResult result);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &, int, const QString &) override {}

private:
    bool m_ownLoadPending = false;
    bool m_ended = false;
};
