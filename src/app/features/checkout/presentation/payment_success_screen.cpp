#include "features/checkout/presentation/payment_success_screen.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "core/design_system/app_text_style.h"
#include "core/design_system/app_theme.h"
#include "core/widgets/app_app_bar.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_text.h"
#include "features/checkout/presentation/back_to_course.h"
#include "features/checkout/presentation/payment_result_header.h"
#include "generated/l10n/app_localizations.h"

PaymentSuccessScreen::PaymentSuccessScreen(state::Container &container, const PaymentSuccessArgs &args, QWidget *parent)
    : ScreenFrame(parent), m_container(container), m_args(args),
      m_appBarTitle(appText(AppTextStyle::workSans16pxSemibold(), nullptr, {.wordWrap = false}))
{
    setObjectName(QStringLiteral("paymentSuccessScreen"));
    setAppBar(new AppAppBar(container, m_appBarTitle, false));

    auto *content = new QWidget;
    QVBoxLayout *layout = columnLayout(content);
    const PaymentResultHeader header = addPaymentResultHeader(
        layout, content, QStringLiteral("assets/images/sucessfull.png"), AppTheme::colors().green(),
        QStringLiteral("instruction"));
    m_title = header.title;
    m_instruction = header.text;
    layout->addStretch(1);
    setContentWidth(ContentWidth::ReadableColumn);
    setBody(content);

    m_back = new AppOutlinedButton(QString(), [this] { backToCourse(m_container, m_args.courseSlug); });
    m_back->setObjectName(QStringLiteral("backToCourse"));
    setBottomArea(m_back);
    retranslate();
}

void PaymentSuccessScreen::changeEvent(QEvent *event)
{
    ScreenFrame::changeEvent(event);
    if (event->type() == QEvent::LocaleChange)
        retranslate();
}

void PaymentSuccessScreen::retranslate()
{
    const AppLocalizations &texts = AppLocalizations::of(locale());
    m_appBarTitle->setText(texts.paymentSuccessScreenAppBarTitle());
    m_title->setText(texts.paymentSuccessScreenTitle());
    m_instruction->setText(texts.paymentSuccessScreenInstructionLabel(m_args.courseName));
    m_back->setText(texts.paymentSuccessScreenBackToCourseButtonLabel());
    m_back->updateGeometry();
}
