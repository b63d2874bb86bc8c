/*
 * Shows a payment under review. The arguments' message goes under the header, followed by a card
 * with the reference code, a copy button and the expiry when reference details are given, and a
 * wallet card when wallet details are given. Both cards are built before finish, because finish
 * closes the column and calls retranslate, which fills a card's labels only if that card exists.
 * The two local widgets just paint a tinted card background and a bordered box for the reference.
 */
#include "features/checkout/presentation/payment_under_review_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/design_system/app_text_style.h"
#include "core/design_system/app_theme.h"
#include "core/utils/clipboard_util.h"
#include "core/utils/snack_bars.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_icon.h"
#include "core/widgets/app_text.h"
#include "core/widgets/accessibility.h"
#include "generated/l10n/app_localizations.h"

namespace {

// A full-width box tinted with the primary colour.
class PaymentDetailsCard final : public QWidget {
public:
    PaymentDetailsCard()
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(16, 16, 16, 16);
        layout->setSpacing(8);
    }
    // Casts the layout set in the constructor back to its real type.
    QVBoxLayout *column() const { return static_cast<QVBoxLayout *>(layout()); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor tint = AppTheme::colors().primary();
        // An alpha of 0.08 turns the primary colour into a faint fill.
        tint.setAlphaF(0.08f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint);
        painter.drawRoundedRect(QRectF(rect()), 12, 12);
    }
};

// The reference in a bordered box, spaced wide so it reads digit by digit.
class ReferenceBox final : public QWidget {
public:
    explicit ReferenceBox(const QString &code)
    {
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(12, 10, 12, 10);
        m_code = appText(AppTextStyle::workSans16pxSemibold(), this, {.wordWrap = false});
        m_code->setObjectName(QStringLiteral("fawryCode"));
        QFont font = m_code->font();
        // 4 px absolute letter spacing spreads the characters apart. With word wrap off, the label
        // widens to fit the code instead of breaking it.
        font.setLetterSpacing(QFont::AbsoluteSpacing, 4);
        m_code->setFont(font);
        m_code->setText(code);
        // Selectable with the mouse, so the code can be copied by hand as well as with the button.
        m_code->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(m_code, 1);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(AppTheme::colors().primary(), 1));
        painter.setBrush(AppTheme::colors().white());
        // Moving in half a pixel on each side keeps the 1 px pen inside the widget rather than
        // clipped at its edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }

private:
    QLabel *m_code;
};

} // namespace

PaymentUnderReviewScreen::PaymentUnderReviewScreen(state::Container &container, const PaymentUnderReviewArgs &args,
                                                   QWidget *parent)
    : PaymentResultScreen(container, args.courseSlug,
                          {QStringLiteral("assets/images/hour_glass.png"), AppTheme::colors().warningText(),
                           QStringLiteral("message")},
                          parent),
      m_args(args)
{
    setObjectName(QStringLiteral("paymentUnderReviewScreen"));
    // The message is set once from the arguments and not in retranslate, so it stays as given
    // after a language change.
    headerText()->setText(m_args.message);
    // Each card appears only when its details are present: the reference card first, then the
    // wallet card, each after 24 px.
    if (m_args.fawry) {
        column()->addSpacing(24);
        column()->addWidget(buildFawryCard(*m_args.fawry));
    }
    if (m_args.wallet) {
        column()->addSpacing(24);
        column()->addWidget(buildWalletCard());
    }
    // finish comes last so that retranslate finds the card labels built above.
    finish();
}

QWidget *PaymentUnderReviewScreen::buildFawryCard(const Fawry &fawry)
{
    auto *card = new PaymentDetailsCard;
    card->setObjectName(QStringLiteral("fawryCard"));
    QVBoxLayout *column = card->column();
    // The heading, instruction and code label are kept as members and stay empty until retranslate
    // fills them.
    m_fawryHeading = appText(AppTextStyle::workSans16pxSemibold(), card, {.colour = AppTheme::colors().primary()});
    column->addWidget(m_fawryHeading);
    m_fawryInstruction = appText(AppTextStyle::workSans14pxRegular(), card);
    column->addWidget(m_fawryInstruction);
    column->addSpacing(4);
    m_fawryCodeLabel = appText(AppTextStyle::workSans14pxMedium(), card);
    column->addWidget(m_fawryCodeLabel);

    auto *codeRow = new QHBoxLayout;
    codeRow->setSpacing(8);
    // The code itself is not translated; it goes straight into the reference box.
    codeRow->addWidget(new ReferenceBox(fawry.fawryCode), 1);
    auto *copy = new QToolButton(card);
    copy->setObjectName(QStringLiteral("copyCode"));
    // The tooltip is given as a function of the localized texts, not as a fixed string.
    Accessibility::setToolTip(copy, [](const AppLocalizations &texts) { return texts.a11yCopyLabel(); });
    copy->setAutoRaise(true);
    copy->setCursor(Qt::PointingHandCursor);
    copy->setFixedSize(40, 40);
    // The icon sits in a layout inside the button and ignores the mouse, so clicks reach the
    // button.
    auto *copyLayout = new QHBoxLayout(copy);
    copyLayout->setContentsMargins(0, 0, 0, 0);
    AppIcon *copyIcon = AppIcon::asset(QStringLiteral("assets/icons/copy_rounded.svg"), 24,
                                       AppTheme::colors().primary(), std::nullopt, std::nullopt, copy);
    copyIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    copyLayout->addWidget(copyIcon, 0, Qt::AlignCenter);
    // The lambda captures a copy of the code, so the button keeps its own value.
    const QString code = fawry.fawryCode;
    connect(copy, &QToolButton::clicked, this, [this, code] {
        // The success snack bar is the callback handed to copyToClipboard, and its text is looked
        // up when it runs, in the locale at that moment.
        ClipboardUtil::copyToClipboard(code, [this] {
            SnackBars::showSuccessSnackBar(this, AppLocalizations::of(locale()).paymentUnderReviewFawryCodeCopiedLabel());
        });
    });
    m_copy = copy;
    codeRow->addWidget(copy);
    column->addLayout(codeRow);

    auto *expiryRow = new QHBoxLayout;
    expiryRow->setSpacing(8);
    expiryRow->addWidget(AppIcon::asset(QStringLiteral("assets/icons/timer.svg"), 20, AppTheme::colors().gray700(),
                                        std::nullopt, std::nullopt, card));
    QLabel *expiry = appText(AppTextStyle::workSans14pxRegular(), card, {.colour = AppTheme::colors().gray700()});
    expiry->setObjectName(QStringLiteral("fawryExpiry"));
    // The expiry is shown exactly as the arguments hold it, with no formatting or translation.
    expiry->setText(fawry.expireDate);
    expiryRow->addWidget(expiry, 1);
    column->addLayout(expiryRow);
    return card;
}

QWidget *PaymentUnderReviewScreen::buildWalletCard()
{
    auto *card = new PaymentDetailsCard;
    card->setObjectName(QStringLiteral("walletCard"));
    // The wallet card shows only translated texts; no value from the wallet details appears in it.
    m_walletHeading = appText(AppTextStyle::workSans16pxSemibold(), card, {.colour = AppTheme::colors().primary()});
    card->column()->addWidget(m_walletHeading);
    m_walletInstruction = appText(AppTextStyle::workSans14pxRegular(), card);
    card->column()->addWidget(m_walletInstruction);
    return card;
}

void PaymentUnderReviewScreen::retranslate(const AppLocalizations &texts)
{
    setFrameTexts(texts.paymentUnderReviewScreenAppBarTitle(), texts.paymentUnderReviewScreenTitle(),
                  texts.paymentUnderReviewScreenBackToCourseButtonLabel());
    // Checking the heading is enough, since the three reference labels are built together; the
    // same holds for the wallet pair below.
    if (m_fawryHeading) {
        m_fawryHeading->setText(texts.paymentUnderReviewFawryPaymentDetailsLabel());
        m_fawryInstruction->setText(texts.paymentUnderReviewFawryInstructionLabel());
        m_fawryCodeLabel->setText(texts.paymentUnderReviewFawryCodeLabel());
    }
    if (m_walletHeading) {
        m_walletHeading->setText(texts.paymentUnderReviewScreenWalletPaymentDetailsLabel());
        m_walletInstruction->setText(texts.paymentUnderReviewScreenWalletPaymentDetailsInstructionLabel());
    }
}
