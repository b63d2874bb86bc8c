/*
 * Builds the payment page as an app bar over one of two bodies: an error view when the address is
 * not a web link, or an empty holder. The web module's browser is put into that holder the first
 * time the screen is shown. When the browser's end-of-payment callback fires, the result goes to
 * the notifier and the navigator is then asked to close this page. The title follows locale
 * changes, and the destructor deletes the browser widget itself.
 */
#include "features/checkout/presentation/payment_webview_screen.h"

#include <QEvent>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

#include "core/utils/web_link.h"
#include "core/api/widgets/app_error_widget.h"
#include "core/design_system/app_text_style.h"
#include "core/modules/module_loader.h"
#include "core/modules/shared_gl_context.h"
#include "core/modules/web_module.h"
#include "core/routes/browser_cover.h"
#include "core/routes/escape_back.h"
#include "core/routes/navigator.h"
#include "core/widgets/app_app_bar.h"
#include "core/widgets/app_text.h"
#include "core/widgets/module_missing_view.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"

PaymentWebviewScreen::PaymentWebviewScreen(state::Container &container, const QString &url, QWidget *parent)
    : ScreenFrame(parent), m_container(container), m_url(url),
      m_title(appText(AppTextStyle::workSans16pxSemibold(), nullptr, {.wordWrap = false}))
{
    setObjectName(QStringLiteral("paymentWebviewScreen"));
    setAppBar(new AppAppBar(container, m_title, true));
    // A refused address gets the error widget with no exception and no holder, so showEvent never
    // loads a browser for it.
    if (!isWebLink(QUrl(url))) {
        setBody(new AppErrorWidget(std::exception_ptr()), {.side = 16, .top = 16, .bottom = 16}, Scrolling::None);
    } else {
        // The browser starts when the page is first seen.
        m_holder = new QWidget;
        auto *layout = new QVBoxLayout(m_holder);
        layout->setContentsMargins(0, 0, 0, 0);
        // No margins, so the browser fills the body edge to edge.
        setBody(m_holder, {.side = 0, .top = 0, .bottom = 0}, Scrolling::None);
        // Escape goes back only on the path where a browser can be shown.
        goBackOnEscape(this);
    }
    // Sets the title for the current locale; changeEvent keeps it in step afterwards.
    retranslate();
}

PaymentWebviewScreen::~PaymentWebviewScreen()
{
    // The browser closes its page before the rest of the screen goes.
    delete m_browser;
}

void PaymentWebviewScreen::showEvent(QShowEvent *event)
{
    ScreenFrame::showEvent(event);
    // m_holder is null on the error path, and m_started stops a second show, such as the page
    // being covered and shown again, from opening another browser.
    if (!m_holder || m_started)
        return;
    // Set before loading, so a missing module is not looked for again on the next show either.
    m_started = true;
    WebModule *web = loadWebModule(*m_container.read(appModulesProvider));
    if (web == nullptr) {
        m_missing = new ModuleMissingView(m_holder);
        m_holder->layout()->addWidget(m_missing);
        return;
    }
    // The callback may arrive after this screen is deleted; the guard then drops it.
    const QPointer<PaymentWebviewScreen> self(this);
    const PaymentBrowser browser = web->openPayment(
        QUrl(m_url),
        [self](PaymentWebViewResult result) {
            if (self)
                self->onEnded(result);
        },
        m_holder);
    m_browser = browser.widget;
    m_view = browser.view;
    m_page = browser.page;
    m_holder->layout()->addWidget(m_browser);
    hideBrowserWhileCovered(m_browser, browser.window);
}

void PaymentWebviewScreen::changeEvent(QEvent *event)
{
    ScreenFrame::changeEvent(event);
    if (event->type() == QEvent::LocaleChange)
        retranslate();
}

void PaymentWebviewScreen::retranslate()
{
    m_title->setText(AppLocalizations::of(locale()).paymentWebViewScreenAppBarTitle());
}

void PaymentWebviewScreen::onEnded(PaymentWebViewResult result)
{
    // The result is reported before closing, since closing the page may delete this screen;
    // without a navigator only the report is made.
    m_container.notifier(paymentWebViewNotifierProvider).report(result);
    if (Navigator *navigator = Navigator::of(this))
        navigator->closePage(this);
}
