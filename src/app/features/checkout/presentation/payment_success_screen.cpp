/*
 * Shows the success result: the frame with its picture and success colour, and the header text
 * naming the course from the arguments. It adds nothing to the column before finish.
 */
#include "features/checkout/presentation/payment_success_screen.h"

#include <QLabel>

#include "core/design_system/app_theme.h"
#include "generated/l10n/app_localizations.h"

PaymentSuccessScreen::PaymentSuccessScreen(state::Container &container, const PaymentSuccessArgs &args, QWidget *parent)
    : PaymentResultScreen(container, args.courseSlug,
                          {QStringLiteral("assets/images/sucessfull.png"), AppTheme::colors().successText(),
                           QStringLiteral("instruction")},
                          parent),
      m_args(args)
{
    setObjectName(QStringLiteral("paymentSuccessScreen"));
    finish();
}

void PaymentSuccessScreen::retranslate(const AppLocalizations &texts)
{
    setFrameTexts(texts.paymentSuccessScreenAppBarTitle(), texts.paymentSuccessScreenTitle(),
                  texts.paymentSuccessScreenBackToCourseButtonLabel());
    // Filled again on each language change, with the course name taken from the stored arguments.
    headerText()->setText(texts.paymentSuccessScreenInstructionLabel(m_args.courseName));
}
