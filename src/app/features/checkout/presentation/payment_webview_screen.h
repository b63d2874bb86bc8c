#pragma once

#include <QPointer>
#include <QString>

#include "core/widgets/screen_frame.h"
#include <QWebEngineProfile>
#include <QWebEngineView>

#include "features/checkout/presentation/payment_web_page.h"
#include "features/checkout/presentation/payment_webview_notifier.h"

namespace state {
class Container;
}
class QLabel;

// "/payment_webview": the gateway's page in an off-the-record browser, so
// that nothing typed into it reaches the disk. When the page ends the
// payment the outcome goes to paymentWebViewNotifierProvider once and the
// screen closes its own page; the back icon leaves without reporting. An
// address that is not http or https with a host shows the error view.
class PaymentWebviewScreen final : public ScreenFrame {
    Q_OBJECT

public:
    PaymentWebviewScreen(state::Container &container, const QString &url, QWidget *parent = nullptr);
    ~PaymentWebviewScreen() override;

    const QString &url() const { return m_url; }
    // Null until the screen is first shown, and when the address was refused.
    PaymentWebPage *page() const { return m_page; }
    QWebEngineView *view() const { return m_view; }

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
    QPointer<QWebEngineProfile> m_profile;
    QPointer<PaymentWebPage> m_page;
    QPointer<QWebEngineView> m_view;
};
