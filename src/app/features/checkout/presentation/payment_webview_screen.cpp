#include "features/checkout/presentation/payment_webview_screen.h"

#include <QEvent>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include "core/utils/web_link.h"
#include "core/api/widgets/app_error_widget.h"
#include "core/design_system/app_text_style.h"
#include "core/routes/navigator.h"
#include "core/widgets/app_app_bar.h"
#include "core/widgets/app_text.h"
#include "features/checkout/presentation/payment_navigation.h"
#include "features/checkout/presentation/payment_web_page.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"

PaymentWebviewScreen::PaymentWebviewScreen(state::Container &container, const QString &url, QWidget *parent)
    : ScreenFrame(parent), m_container(container), m_url(url),
      m_title(appText(AppTextStyle::workSans16pxSemibold(), nullptr, {.wordWrap = false}))
{
    setObjectName(QStringLiteral("paymentWebviewScreen"));
    setAppBar(new AppAppBar(container, m_title, true));
    if (!isWebLink(QUrl(url))) {
        setBody(new AppErrorWidget(std::exception_ptr()), {.side = 16, .top = 16, .bottom = 16}, Scrolling::None);
    } else {
        // The browser starts when the page is first seen.
        m_holder = new QWidget;
        auto *layout = new QVBoxLayout(m_holder);
        layout->setContentsMargins(0, 0, 0, 0);
        setBody(m_holder, {.side = 0, .top = 0, .bottom = 0}, Scrolling::None);
    }
    retranslate();
}

PaymentWebviewScreen::~PaymentWebviewScreen()
{
    // The page goes before its profile, the view before its page.
    delete m_view;
    delete m_page;
}

void PaymentWebviewScreen::showEvent(QShowEvent *event)
{
    ScreenFrame::showEvent(event);
    if (!m_holder || m_page)
        return;
    // No storage name: the profile is off the record, cookies and cache live
    // in memory only.
    m_profile = new QWebEngineProfile(this);
    m_page = new PaymentWebPage(m_profile);
    connect(m_page, &PaymentWebPage::paymentEnded, this, &PaymentWebviewScreen::onEnded);
    m_view = new QWebEngineView(m_holder);
    m_view->setPage(m_page);
    m_holder->layout()->addWidget(m_view);
    m_page->open(QUrl(m_url));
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
    m_container.notifier(paymentWebViewNotifierProvider).report(result);
    if (Navigator *navigator = Navigator::of(this))
        navigator->closePage(this);
}
