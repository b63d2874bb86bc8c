/*
 * Implements the frame shared by the payment result screens. The constructor builds the bar and
 * the header. A subclass then adds its own widgets to column() and calls finish, which closes the
 * column, puts the content in the body, adds the back button and runs the subclass's retranslate.
 * setFrameTexts fills the frame's three texts, and changeEvent runs retranslate again on each
 * locale change.
 */
#include "features/checkout/presentation/payment_result_screen.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "core/design_system/app_text_style.h"
#include "core/widgets/app_app_bar.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_text.h"
#include "features/checkout/presentation/back_to_course.h"
#include "features/checkout/presentation/payment_result_header.h"
#include "generated/l10n/app_localizations.h"

PaymentResultScreen::PaymentResultScreen(state::Container &container, QString courseSlug, const Look &look,
                                         QWidget *parent)
    : ScreenFrame(parent), m_container(container), m_courseSlug(std::move(courseSlug)), m_content(new QWidget),
      m_column(columnLayout(m_content)),
      m_barTitle(appText(AppTextStyle::workSans16pxSemibold(), nullptr, {.wordWrap = false}))
{
    setAppBar(new AppAppBar(container, m_barTitle, false));
    const PaymentResultHeader header =
        addPaymentResultHeader(m_column, m_content, look.picture, look.titleColour, look.textName);
    m_title = header.title;
    m_text = header.text;
}

void PaymentResultScreen::finish()
{
    m_column->addStretch(1);
    setContentWidth(ContentWidth::ReadableColumn);
    setBody(m_content);

    // The back button exists only from here on, and setFrameTexts writes to it, so retranslate
    // must not run before finish.
    m_back = new AppOutlinedButton(QString(), [this] { backToCourse(m_container, m_courseSlug); });
    m_back->setObjectName(QStringLiteral("backToCourse"));
    setBottomArea(m_back);
    retranslate(AppLocalizations::of(locale()));
}

void PaymentResultScreen::setFrameTexts(const QString &barTitle, const QString &title, const QString &back)
{
    m_barTitle->setText(barTitle);
    m_title->setText(title);
    m_back->setText(back);
    m_back->updateGeometry();
}

void PaymentResultScreen::changeEvent(QEvent *event)
{
    ScreenFrame::changeEvent(event);
    // A null m_back means finish has not run yet, so a locale change during construction is
    // ignored instead of reaching a retranslate whose widgets may not exist.
    if (event->type() == QEvent::LocaleChange && m_back != nullptr)
        retranslate(AppLocalizations::of(locale()));
}
