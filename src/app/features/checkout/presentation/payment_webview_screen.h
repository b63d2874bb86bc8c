#pragma once

#include <QPointer>
#include <QString>

#include "core/widgets/screen_frame.h"
#include "features/checkout/presentation/payment_webview_notifier.h"

namespace state {
class Container;
}
class PaymentWebPage;
class QLabel;
class QWebEngineView;

// "/payment_webview": the gateway's page in an off-the-record browser, so
// that nothing typed into it reaches the disk. When the page ends the
// payment the outcome goes to paymentWebViewNotifierProvider once and the
// screen closes its own page; the back icon leaves without reporting. An
// address that is not http or https with a host shows the error view. The
// browser is the web module's, loaded when the page is first shown; without
// the module the page says so.
class PaymentWebviewScreen final : public ScreenFrame {
    Q_OBJECT

public:
    PaymentWebviewScreen(state::Container &container, const QString &url, QWidget *parent = nullptr);
    ~PaymentWebviewScreen() override;

    const QString &url() const { return m_url; }
    // Null until the screen is first shown, and when the address was refused
    // or the module is missing.
    PaymentWebPage *page() const { return m_browser ? m_page : nullptr; }
    QWebEngineView *view() const { return m_browser ? m_view : nullptr; }
    // Shown in place of the browser when the web module is missing.
    QWidget *moduleMissing() const { return m_missing; }

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void retranslate();
    void onEnded(PaymentWebViewResult result);

    state::Container &m_container;
    QString m_url;
    QLabel *m_title;
    QPointer<QWidget> m_holder;
    bool m_started = false;
    // The web module's browser, which owns the view and the page.
    QPointer<QWidget> m_browser;
    PaymentWebPage *m_page = nullptr;
    QWebEngineView *m_view = nullptr;
    QWidget *m_missing = nullptr;
};
