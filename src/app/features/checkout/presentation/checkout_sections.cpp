/*
 * Builds the checkout's sections: the course preview, the coupon box, the price lines and the two
 * payment-method tiles. The screen feeds each of them: apply() or showChoice() pushes state in,
 * and retranslate() pushes texts. User actions go out only through the callbacks given at
 * construction. The coupon box stacks an entry view and an applied view in one place and
 * cross-fades between them with opacity effects. Its message lines get no text until a first
 * retranslate() has handed over the texts.
 */
#include "features/checkout/presentation/checkout_sections.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QButtonGroup>
#include <QRadioButton>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/design_system/app_text_style.h"
#include "core/design_system/app_theme.h"
#include "core/utils/price_formatter.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_icon.h"
#include "core/widgets/app_text.h"
#include "core/widgets/dashed_divider.h"
#include "core/widgets/elided_text.h"
#include "core/widgets/accessibility.h"
#include "core/widgets/app_line_edit.h"
#include "core/widgets/mirrored_margins.h"
#include "core/widgets/bordered_box.h"
#include "features/checkout/presentation/widgets/course_summary_box.h"
#include "generated/l10n/app_localizations.h"

namespace {

// An icon beside a text, the icon not taking clicks.
QHBoxLayout *iconLine(const QString &icon, const QColor &colour, QLabel *text, QWidget *parent)
{
    // Returns a layout without a parent; the caller adds it to its own layout or hands it to
    // lineWidget().
    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    // The icon is parented to the given widget, since the row is a layout and cannot be one.
    AppIcon *picture = AppIcon::asset(icon, 18, colour, std::nullopt, std::nullopt, parent);
    row->addWidget(picture, 0, Qt::AlignVCenter);
    row->addWidget(text, 1);
    return row;
}

// Wraps a row in a widget so the line can be hidden as a whole; the margins are cleared so the
// line sits flush.
QWidget *lineWidget(QHBoxLayout *row)
{
    auto *line = new QWidget;
    row->setContentsMargins(0, 0, 0, 0);
    line->setLayout(row);
    return line;
}

// A price line: the label at the start, the value at the end.
QWidget *priceItem(QLabel *&label, QLabel *&value, const QColor &valueColour, QWidget *parent)
{
    // The label takes the spare width, so the value, which does not wrap, keeps its natural width
    // at the end.
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    label = appText(AppTextStyle::workSans14pxRegular(), row, {.colour = AppTheme::colors().gray700()});
    layout->addWidget(label, 1);
    // Held to the trailing edge: the amounts of every line end in one place.
    value = appText(AppTextStyle::workSans14pxMedium(), row,
                    {.colour = valueColour, .wordWrap = false, .alignment = Qt::AlignTrailing | Qt::AlignVCenter});
    layout->addWidget(value);
    return row;
}

} // namespace

CheckoutCoursePreviewSection::CheckoutCoursePreviewSection(state::Container &container, const Course &course,
                                                           QWidget *parent)
    : QWidget(parent), m_lessons(course.lecturesCount.value_or(0))
{
    setObjectName(QStringLiteral("coursePreview"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The box shows the cover and the name; the instructor and the figures go into its details
    // column.
    auto *box = new CourseSummaryBox(container, course.cover, this);
    box->nameText()->setText(course.name);
    const AppColor &colours = AppTheme::colors();
    QLabel *instructor = appText(AppTextStyle::workSans14pxRegular(), box, {.colour = colours.gray700()});
    instructor->setObjectName(QStringLiteral("instructor"));
    instructor->setText(course.instructor.name);
    box->details()->addWidget(instructor);
    auto *figures = new QHBoxLayout;
    figures->setSpacing(16);
    // Its text comes only from retranslate(), since the wording depends on both the count and the
    // language.
    m_lessonsText = appText(AppTextStyle::workSans12pxRegular(), box, {.colour = colours.gray700(), .wordWrap = false});
    m_lessonsText->setObjectName(QStringLiteral("lessons"));
    figures->addLayout(iconLine(QStringLiteral("assets/icons/video_light.svg"), colours.gray700(), m_lessonsText, box));
    QLabel *duration = appText(AppTextStyle::workSans12pxRegular(), box, {.colour = colours.gray700(), .wordWrap = false});
    duration->setObjectName(QStringLiteral("duration"));
    // The duration comes as ready text and stays empty when the course has none.
    duration->setText(course.duration.value_or(QString()));
    figures->addLayout(iconLine(QStringLiteral("assets/icons/clock_hour.svg"), colours.gray700(), duration, box));
    figures->addStretch(1);
    box->details()->addLayout(figures);
    layout->addWidget(box);
}

void CheckoutCoursePreviewSection::retranslate(const AppLocalizations &texts)
{
    // The stored count is formatted again by the localized message on each change of language.
    m_lessonsText->setText(texts.checkoutScreenCoursePricingPreviewLessonsCount(m_lessons));
}

CheckoutCouponSection::CheckoutCouponSection(std::function<void(const QString &)> onApply,
                                             std::function<void()> onRemove, QWidget *parent)
    : QWidget(parent), m_onApply(std::move(onApply))
{
    setObjectName(QStringLiteral("couponSection"));
    const AppColor &colours = AppTheme::colors();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_heading = appText(AppTextStyle::workSans16pxSemibold(), this);
    column->addWidget(m_heading);

    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    auto *box = new BorderedBox(this);
    box->setObjectName(QStringLiteral("couponBox"));
    box->setRadius(10);
    box->setMinimumHeight(48);
    // The field inside has no frame of its own: the box shows its focus.
    box->setMarksFocusWithin(true);
    auto *stack = new QStackedLayout(box);
    // StackAll keeps both views visible on top of each other, so both can show while they
    // cross-fade; the default mode would show only one at a time.
    stack->setStackingMode(QStackedLayout::StackAll);

    m_entry = new QWidget(box);
    auto *entry = new QHBoxLayout(m_entry);
    entry->setContentsMargins(12, 0, 12, 0);
    entry->setSpacing(8);
    entry->addWidget(AppIcon::asset(QStringLiteral("assets/icons/coupon_outline.svg"), 22, colours.gray700(),
                                    std::nullopt, std::nullopt, m_entry));
    m_field = new AppLineEdit(m_entry);
    m_field->setObjectName(QStringLiteral("couponField"));
    // Frameless and transparent, the field sits inside the box's own border and background.
    m_field->setFrame(false);
    m_field->setFont(AppTextStyle::workSans14pxRegular().font());
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    // Enter in the field acts as the apply button.
    connect(m_field, &QLineEdit::returnPressed, this, &CheckoutCouponSection::pressApply);
    entry->addWidget(m_field, 1);
    stack->addWidget(m_entry);

    m_applied = new QWidget(box);
    auto *applied = new QHBoxLayout(m_applied);
    MirroredMargins::apply(applied, QMargins(12, 0, 4, 0));
    m_code = appText(AppTextStyle::workSans14pxBold(), m_applied, {.colour = colours.green(), .wordWrap = false});
    m_code->setObjectName(QStringLiteral("appliedCode"));
    applied->addWidget(m_code, 1);
    auto *remove = new QToolButton(m_applied);
    remove->setObjectName(QStringLiteral("removeCoupon"));
    Accessibility::setToolTip(remove, [](const AppLocalizations &texts) { return texts.a11yRemoveCouponLabel(); });
    remove->setAutoRaise(true);
    remove->setCursor(Qt::PointingHandCursor);
    remove->setFixedSize(40, 40);
    auto *removeLayout = new QHBoxLayout(remove);
    removeLayout->setContentsMargins(0, 0, 0, 0);
    AppIcon *bin = AppIcon::asset(QStringLiteral("assets/icons/delete_outline.svg"), 22, colours.error(), std::nullopt,
                                  std::nullopt, remove);
    // The icon lets clicks through to the button under it.
    bin->setAttribute(Qt::WA_TransparentForMouseEvents);
    removeLayout->addWidget(bin, 0, Qt::AlignCenter);
    // The remove callback may be empty; then the button does nothing.
    connect(remove, &QToolButton::clicked, this, [onRemove = std::move(onRemove)] {
        if (onRemove)
            onRemove();
    });
    m_remove = remove;
    applied->addWidget(remove);
    stack->addWidget(m_applied);

    // Each view gets its own opacity effect. The entry starts fully shown and the applied view at
    // zero, as for a section with no code.
    m_entryFade = new QGraphicsOpacityEffect(m_entry);
    m_entryFade->setOpacity(1);
    m_entry->setGraphicsEffect(m_entryFade);
    m_appliedFade = new QGraphicsOpacityEffect(m_applied);
    m_appliedFade->setOpacity(0);
    m_applied->setGraphicsEffect(m_appliedFade);
    // Hidden as well as transparent, so it takes no clicks or focus while the entry is in use.
    m_applied->hide();
    row->addWidget(box, 1);

    // The button's text comes from retranslate().
    m_apply = new AppFilledButton(QString(), [this] { pressApply(); }, this);
    m_apply->setObjectName(QStringLiteral("applyCoupon"));
    row->addWidget(m_apply);
    column->addLayout(row);

    m_appliedText = appText(AppTextStyle::workSans12pxRegular(), this, {.colour = colours.green()});
    m_appliedText->setObjectName(QStringLiteral("couponApplied"));
    m_appliedRow = lineWidget(iconLine(QStringLiteral("assets/icons/check_circle.svg"), colours.green(), m_appliedText,
                                       this));
    column->addWidget(m_appliedRow);
    m_invalidText = appText(AppTextStyle::workSans12pxRegular(), this, {.colour = colours.error()});
    m_invalidText->setObjectName(QStringLiteral("couponInvalid"));
    m_invalidRow = lineWidget(iconLine(QStringLiteral("assets/icons/error_outline.svg"), colours.error(),
                                       m_invalidText, this));
    column->addWidget(m_invalidRow);
    // Both lines stay hidden until apply() brings a code or a failure to show.
    m_appliedRow->hide();
    m_invalidRow->hide();
}

void CheckoutCouponSection::pressApply()
{
    // The focus leaves the field, as a tap on the button would take it,
    // and stays on the button: the keyboard goes on from there.
    if (focusWidget() != nullptr)
        m_apply->setFocus(Qt::OtherFocusReason);
    // Spaces around the code are dropped, and an empty or blank field sends nothing.
    const QString code = m_field->text().trimmed();
    if (code.isEmpty())
        return;
    m_onApply(code);
}

void CheckoutCouponSection::apply(const CheckoutState &state)
{
    const std::shared_ptr<const CoursePrice> quote = state.quote();
    // The code comes from the quote, not from the field: a code counts as applied only once the
    // server has priced with it.
    m_appliedCode = state.couponApplied() ? quote->couponCode : std::nullopt;
    // An error still held while a new attempt loads is not shown, so the error line goes as soon
    // as the user tries again.
    m_failed = state.applyCoupon.hasError() && !state.applyCoupon.isLoading();
    // Without a code the label keeps its last text, which the fading view still shows on its way
    // out.
    if (m_appliedCode)
        m_code->setText(*m_appliedCode);
    crossFadeTo(m_appliedCode.has_value());
    refreshLines();
}

void CheckoutCouponSection::crossFadeTo(bool applied)
{
    // Nothing happens when the view shown already matches, so repeated states start no animation.
    if (applied == m_showsApplied)
        return;
    m_showsApplied = applied;
    QWidget *in = applied ? m_applied : m_entry;
    QWidget *out = applied ? m_entry : m_applied;
    QGraphicsOpacityEffect *inFade = applied ? m_appliedFade : m_entryFade;
    QGraphicsOpacityEffect *outFade = applied ? m_entryFade : m_appliedFade;
    // The incoming view is shown and raised above the other before it fades in.
    in->show();
    in->raise();
    // Both fades run together, and the group deletes itself when it stops.
    auto *group = new QParallelAnimationGroup(this);
    // Only end values are set, so each fade starts from the opacity its effect has now; a switch
    // in the middle of a fade turns back from where it is.
    for (auto [effect, to] : {std::pair{inFade, 1.0}, std::pair{outFade, 0.0}}) {
        auto *fade = new QPropertyAnimation(effect, "opacity", group);
        fade->setDuration(kCrossFadeMs);
        fade->setEndValue(to);
        group->addAnimation(fade);
    }
    // Held guarded, since the finish comes later.
    QPointer<QWidget> leaving(out);
    connect(group, &QParallelAnimationGroup::finished, this, [this, leaving, applied] {
        // A later switch may have brought it back.
        if (leaving && m_showsApplied == applied)
            leaving->hide();
    });
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

void CheckoutCouponSection::refreshLines()
{
    // Visibility follows the state at once; the texts wait until retranslate() has stored the
    // texts to use.
    m_appliedRow->setVisible(m_appliedCode.has_value());
    m_invalidRow->setVisible(m_failed);
    if (m_texts == nullptr)
        return;
    if (m_appliedCode)
        m_appliedText->setText(m_texts->checkoutScreenCouponCodeAppliedSuccessfullyMessage(*m_appliedCode));
    if (m_failed)
        m_invalidText->setText(m_texts->checkoutScreenCouponCodeNotValidMessage(m_field->text()));
}

void CheckoutCouponSection::retranslate(const AppLocalizations &texts)
{
    // Kept by address, so later apply() calls can write the lines through refreshLines().
    m_texts = &texts;
    m_heading->setText(texts.checkoutScreenHaveACouponCodeLabel());
    Accessibility::setHint(m_field, texts.checkoutScreenCouponTextFieldHint());
    m_apply->setText(texts.checkoutScreenApplyCouponButtonLabel());
    // Asks for a new layout, since the new label may need another width.
    m_apply->updateGeometry();
    refreshLines();
}

CheckoutPricingSection::CheckoutPricingSection(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pricingSection"));
    const AppColor &colours = AppTheme::colors();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *box = new BorderedBox(this);
    box->setRadius(10);
    outer->addWidget(box);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(10);
    column->addWidget(priceItem(m_originalLabel, m_original, QColor(), box));
    // The discount row is kept in a member so apply() can hide it when there is no discount.
    m_discountRow = priceItem(m_discountLabel, m_discount, colours.green(), box);
    column->addWidget(m_discountRow);
    column->addWidget(priceItem(m_taxLabel, m_tax, QColor(), box));
    column->addWidget(new DashedDivider(1, colours.gray500(), 5, 3, box));
    column->addWidget(priceItem(m_totalLabel, m_total, colours.primary(), box));
    m_original->setObjectName(QStringLiteral("originalPrice"));
    m_discount->setObjectName(QStringLiteral("discount"));
    m_tax->setObjectName(QStringLiteral("tax"));
    m_total->setObjectName(QStringLiteral("total"));
    // Only the total line uses the larger type.
    m_totalLabel->setFont(AppTextStyle::workSans16pxSemibold().font());
    m_total->setFont(AppTextStyle::workSans16pxSemibold().font());
}

void CheckoutPricingSection::apply(const CoursePrice &price, const PriceFormatter &prices)
{
    m_original->setText(prices.labelText(price.originalPrice));
    // The discount line shows only for an amount above zero; its text is still updated while it is
    // hidden.
    m_discountRow->setVisible(price.discountedPrice > 0);
    m_discount->setText(prices.subtractedLabelText(price.discountedPrice));
    m_tax->setText(prices.labelText(price.taxValue));
    m_total->setText(prices.labelText(price.totalPrice));
}

void CheckoutPricingSection::retranslate(const AppLocalizations &texts)
{
    m_originalLabel->setText(texts.checkoutScreenOriginalPriceLabel());
    m_discountLabel->setText(texts.checkoutScreenDiscountLabel());
    m_taxLabel->setText(texts.checkoutScreenTaxLabel());
    m_totalLabel->setText(texts.checkoutScreenTotalAmountLabel());
}

CheckoutPaymentMethodSection::CheckoutPaymentMethodSection(std::function<void(PaymentOptionMethod)> onChoose,
                                                           QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("paymentMethodSection"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // The radios are one group, as Qt has it: one Tab stop (the chosen
    // one), the arrow keys move to the other and choose it, Space chooses.
    m_group = new QButtonGroup(this);
    // Builds one tile, a bordered box with its radio and label, and writes the radio and the label
    // back through the references.
    const auto tile = [&](PaymentOptionMethod method, QRadioButton *&radio, QLabel *&label, const char *name) {
        auto *box = new BorderedBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setRadius(10);
        // A tap anywhere on the tile reports its method through the callback; the screen then
        // shows the choice back through showChoice().
        box->setOnTap([onChoose, method] { onChoose(method); });
        auto *layout = new QHBoxLayout(box);
        layout->setContentsMargins(10, 12, 10, 12);
        layout->setSpacing(6);
        radio = new QRadioButton(box);
        radio->setObjectName(QString::fromLatin1(name) + QStringLiteral("Radio"));
        // The tile takes the taps; the keyboard's focus is the radio's.
        radio->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The box takes focus only on a click and passes it on to its radio.
        box->setFocusPolicy(Qt::ClickFocus);
        box->setFocusProxy(radio);
        m_group->addButton(radio);
        // Watched for Up and Down; see eventFilter().
        radio->installEventFilter(this);
        // The radio takes no mouse events, so this fires for keyboard presses and click() calls,
        // which report the choice the same way as a tap.
        connect(radio, &QRadioButton::clicked, this, [onChoose, method] { onChoose(method); });
        layout->addWidget(radio);
        label = appText(AppTextStyle::workSans14pxMedium(), box);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(label, 1);
        row->addWidget(box, 1);
        // One radio button named by its method; the indicator is its look.
        Accessibility::readAsOneControl(box, QAccessible::RadioButton, [box] { box->tap(); });
        return box;
    };
    // The manual tile is built first, so it comes first in the row and in the group's button order
    // that eventFilter() walks.
    m_manual = tile(PaymentOptionMethod::manual, m_manualRadio, m_manualLabel, "manualTransfer");
    m_online = tile(PaymentOptionMethod::online, m_onlineRadio, m_onlineLabel, "onlinePayment");
}

void CheckoutPaymentMethodSection::showChoice(std::optional<PaymentOptionMethod> chosen)
{
    // An exclusive group keeps one radio on; with no choice both are off.
    m_group->setExclusive(false);
    // With exclusivity off, setting both to false leaves neither checked; it goes back on
    // afterwards so that checking one radio clears the other again.
    m_manualRadio->setChecked(chosen == PaymentOptionMethod::manual);
    m_onlineRadio->setChecked(chosen == PaymentOptionMethod::online);
    m_group->setExclusive(true);
    // Tab stops once in the group: on the chosen radio, else the first.
    const bool manualStop = chosen != PaymentOptionMethod::online;
    m_manualRadio->setFocusPolicy(manualStop ? Qt::StrongFocus : Qt::ClickFocus);
    m_onlineRadio->setFocusPolicy(manualStop ? Qt::ClickFocus : Qt::StrongFocus);
    const AppColor &colours = AppTheme::colors();
    // The chosen tile is outlined in the primary colour and the other in gray; with no choice both
    // are gray.
    m_manual->setBorder(chosen == PaymentOptionMethod::manual ? colours.primary() : colours.gray400(), 1);
    m_online->setBorder(chosen == PaymentOptionMethod::online ? colours.primary() : colours.gray400(), 1);
}

BorderedBox *CheckoutPaymentMethodSection::tile(PaymentOptionMethod method) const
{
    return method == PaymentOptionMethod::manual ? m_manual : m_online;
}

bool CheckoutPaymentMethodSection::eventFilter(QObject *watched, QEvent *event)
{
    // Qt moves along a row with Left and Right only; Up and Down go to the
    // way before and after in reading order too, and choose it.
    auto *radio = qobject_cast<QRadioButton *>(watched);
    // Only key presses on the radios are handled here; all other events go on as usual.
    if (radio == nullptr || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // Keys other than Up and Down, or these with any modifier such as Shift, pass on unchanged.
    if ((key->key() != Qt::Key_Up && key->key() != Qt::Key_Down) || key->modifiers() != Qt::NoModifier)
        return QWidget::eventFilter(watched, event);
    const QList<QAbstractButton *> buttons = m_group->buttons();
    // Down goes one button on, Up one back, in the group's order: Down on the manual radio (index
    // 0) gives index 1, the online one.
    const qsizetype at = buttons.indexOf(radio) + (key->key() == Qt::Key_Down ? 1 : -1);
    // Past either end, or onto a hidden radio, nothing moves.
    if (at >= 0 && at < buttons.size() && buttons.at(at)->isVisible()) {
        // The focus reason is the one Tab or Shift+Tab would give, so focus shows as for a
        // keyboard move.
        buttons.at(at)->setFocus(key->key() == Qt::Key_Down ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        // click() checks the radio and reports the choice through its clicked connection.
        buttons.at(at)->click();
    }
    // The key is taken even at the ends, so Qt's own arrow handling never runs for Up and Down.
    return true;
}

QRadioButton *CheckoutPaymentMethodSection::radio(PaymentOptionMethod method) const
{
    return method == PaymentOptionMethod::manual ? m_manualRadio : m_onlineRadio;
}

bool CheckoutPaymentMethodSection::shownChosen(PaymentOptionMethod method) const
{
    // Reports what the radio shows, which is the check showChoice() last set unless a keyboard
    // press has changed it since.
    return (method == PaymentOptionMethod::manual ? m_manualRadio : m_onlineRadio)->isChecked();
}

void CheckoutPaymentMethodSection::retranslate(const AppLocalizations &texts)
{
    m_manualLabel->setText(texts.checkoutScreenManualTransferLabel());
    m_onlineLabel->setText(texts.checkoutScreenOnlinePaymentLabel());
}
