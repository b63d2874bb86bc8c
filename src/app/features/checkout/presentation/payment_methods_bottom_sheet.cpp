/*
 * Shows the gateway's payment methods in a sheet at the bottom of the window, lets the user pick
 * one as a radio group and places the order through the online payment notifier. The constructor
 * invalidates any cached list so each opening loads anew, wraps the provider's value in an
 * AsyncStateWidget whose data view comes from buildList, and listens for both new method lists and
 * order answers. buildList rebuilds the tiles, then calls retranslate and refreshChoice to fill
 * texts and selection state. Clicks, arrow keys and choose all end in refreshChoice. When an order
 * answer arrives, onAnswer closes the sheet before it calls onResult.
 */
#include "features/checkout/presentation/payment_methods_bottom_sheet.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/api/widgets/async_state_widget.h"
#include "core/design_system/app_text_style.h"
#include "core/design_system/app_theme.h"
#include "core/extensions/screen_ref_extension.h"
#include "core/routes/navigator.h"
#include "core/utils/form_validator.h"
#include "core/widgets/accessibility.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_icon.h"
#include "core/widgets/app_image.h"
#include "core/widgets/app_text.h"
#include "core/widgets/app_text_form_field.h"
#include "core/widgets/image_cache.h"
#include "features/checkout/models/payment_slug.h"
#include "features/checkout/presentation/online_payment_notifier.h"
#include "core/widgets/bordered_box.h"
#include "features/localization/presentation/localization_notifier.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"

namespace {

// The gateway whose methods the sheet lists.
QString gatewaySlug()
{
    // The same key is used for reading, invalidating, listening and retrying, so all four reach
    // one family member.
    return toWire(PaymentSlug::fawaterak);
}

// A list being loaded again shows the loading view, never the list before
// it: the choice is made on the list as it is now.
state::AsyncValue<PaymentMethodsResponse> shown(const state::AsyncValue<PaymentMethodsResponse> &value)
{
    return value.isLoading() ? state::AsyncValue<PaymentMethodsResponse>::loading() : value;
}

} // namespace

PaymentMethodsBottomSheet::PaymentMethodsBottomSheet(state::Container &container, QString courseSlug,
                                                     std::optional<QString> couponCode, OnResult onResult,
                                                     QWidget *parent)
    : QWidget(parent), m_container(container), m_courseSlug(std::move(courseSlug)),
      m_couponCode(std::move(couponCode)), m_onResult(std::move(onResult))
{
    setObjectName(QStringLiteral("paymentMethodsBottomSheet"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 20, 16, 16);
    const auto methods = paymentMethodsProvider(gatewaySlug());
    // Each opening loads the list anew, also while a sheet that just closed
    // still holds the last one.
    if (container.exists(methods))
        container.invalidate(methods);
    // The first value shown is the one read now, passed through shown. The data view comes from
    // buildList, and retry invalidates the same family member, so the listener below receives the
    // reload.
    m_view = new AsyncStateWidget<PaymentMethodsResponse>(
        shown(container.read(methods)), [this](const PaymentMethodsResponse &answer) { return buildList(answer); },
        [this] { m_container.invalidate(paymentMethodsProvider(gatewaySlug())); });
    layout->addWidget(m_view);
    // Each later value of the methods replaces the view's value, again through shown, so a reload
    // shows loading and then a rebuilt list.
    m_methodsWatch =
        container.listen(methods, [this](const auto *, const auto &next) { m_view->setValue(shown(next)); });
    // Only whenData is handled here, and an empty answer is skipped. Loading and error states of
    // the order do nothing in this sheet.
    m_orderListener = ScreenRefExtension::norvListen(
        this, container, onlinePaymentNotifierProvider,
        NorvListenOptions<std::optional<CheckoutResponse>>{.whenData = [this](const auto &answer) {
            if (answer)
                onAnswer(*answer);
        }});
}

void PaymentMethodsBottomSheet::show(QWidget *context, state::Container &container, QString courseSlug,
                                     std::optional<QString> couponCode, OnResult onResult)
{
    // Without a navigator above context, no sheet is created and onResult is never called.
    Navigator *navigator = Navigator::of(context);
    if (navigator == nullptr)
        return;
    // Created without a parent and handed to the navigator as a bottom overlay. onAnswer later
    // closes the sheet's parent widget as the page.
    auto *sheet = new PaymentMethodsBottomSheet(container, std::move(courseSlug), std::move(couponCode),
                                                std::move(onResult));
    OverlayOptions options;
    options.placement = OverlayOptions::Placement::Bottom;
    (void)navigator->pushOverlay(sheet, options);
}

std::optional<QString> PaymentMethodsBottomSheet::validateWalletNumber(const QString &value,
                                                                       const AppLocalizations &texts)
{
    // The same length is passed for both bounds, so only numbers of exactly kWalletNumberLength
    // (11) pass. Empty input gets its own message.
    return FormValidator::phone(value, texts.inputValidatorsPhoneEmptyErrorMessage(),
                                texts.inputValidatorsInvalidPhoneErrorMessage(), kWalletNumberLength,
                                kWalletNumberLength);
}

QWidget *PaymentMethodsBottomSheet::buildList(const PaymentMethodsResponse &answer)
{
    // m_tiles describes only the list built now. Entries from an earlier list would otherwise be
    // walked by refreshChoice, tileOf and the key filter.
    m_tiles.clear();
    // A missing data or methods field counts as no methods at all.
    const QList<PaymentMethodModel> methods =
        answer.data && answer.data->methods ? *answer.data->methods : QList<PaymentMethodModel>{};
    // Example: method 4 was chosen and the reload offers 2 and 7, so m_chosen is cleared and
    // refreshChoice later gives the button no action. If 4 is still offered, m_chosen takes the
    // fresh model, so its new redirect flag is the one used.
    if (m_chosen) {
        // A reload keeps the choice only if the method is still offered.
        const auto still = std::find_if(methods.begin(), methods.end(), [this](const PaymentMethodModel &m) {
            return m.paymentMethodId == m_chosen->paymentMethodId;
        });
        m_chosen = still == methods.end() ? std::nullopt : std::optional(*still);
    }
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // With no methods only this message is built. m_tiles stays empty, so retranslate sets just
    // this label.
    if (methods.isEmpty()) {
        QLabel *empty = appText(AppTextStyle::workSans16pxRegular(), content, {.alignment = Qt::AlignCenter});
        empty->setObjectName(QStringLiteral("noPaymentMethods"));
        empty->setText(AppLocalizations::of(locale()).paymentMethodsBottomSheetNoPaymentMethodsAvailable());
        column->addWidget(empty);
        m_title = empty;  // retranslated as the sheet's one text
        return content;
    }
    m_title = appText(AppTextStyle::workSans16pxSemibold(), content);
    m_title->setObjectName(QStringLiteral("title"));
    column->addWidget(m_title);

    auto *list = new QWidget;
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(10);
    ImageCache &images = *m_container.read(imageCacheProvider);
    for (const PaymentMethodModel &method : methods) {
        // Each tile keeps its model by value next to guarded pointers to its widgets, and later
        // code checks each pointer before use.
        MethodTile tile{method, new BorderedBox(list), nullptr, nullptr};
        tile.box->setObjectName(QStringLiteral("method%1").arg(method.paymentMethodId));
        tile.box->setRadius(10);
        auto *row = new QHBoxLayout(tile.box);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(12);
        AppImage *logo = AppImage::network(images, method.logo, Qt::KeepAspectRatio, 40, 40, tile.box);
        // The logo ignores the mouse, as the name and tick do below, so every click lands on the
        // box and its tap handler.
        logo->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(logo);
        tile.name = appText(AppTextStyle::workSans14pxMedium(), tile.box);
        tile.name->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(tile.name, 1);
        tile.check = AppIcon::asset(QStringLiteral("assets/icons/check_circle.svg"), 22, AppTheme::primary(),
                                    std::nullopt, std::nullopt, tile.box);
        tile.check->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(tile.check);
        // The id is captured by value, so a tap still chooses by id and finds the tile in whatever
        // m_tiles holds then.
        const qint64 id = method.paymentMethodId;
        tile.box->setOnTap([this, id] { choose(id); });
        // One radio button named by its method, checked while its tick shows.
        BorderedBox *box = tile.box;
        // Screen readers see the box as one radio button whose press action taps it, the same path
        // a click takes.
        Accessibility::readAsOneControl(box, QAccessible::RadioButton, [box] { box->tap(); });
        Accessibility::setChecked(box, false);
        // The sheet filters each box's key presses so the arrows can move the choice; see
        // eventFilter.
        box->installEventFilter(this);
        rows->addWidget(tile.box);
        m_tiles.append(tile);
    }
    rows->addStretch(1);
    auto *scroll = new QScrollArea(content);
    Accessibility::setRole(scroll, QAccessible::Pane);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(list);
    // As tall as the list, up to about five methods; more scroll.
    scroll->setMaximumHeight(5 * 62);
    scroll->setMinimumHeight(std::min(int(methods.size()), 5) * 62 - 10);
    column->addWidget(scroll);

    // The number label and field are built for every list but stay hidden until refreshChoice sees
    // the wallet method chosen.
    m_numberLabel = appText(AppTextStyle::workSans14pxMedium(), content);
    column->addWidget(m_numberLabel);
    AppTextFormField::Options number;
    number.keyboardType = KeyboardType::phone;
    // The validator looks up the locale each time it runs, so its messages follow a later language
    // change.
    number.validator = [this](const QString &value) {
        return validateWalletNumber(value, AppLocalizations::of(locale()));
    };
    m_number = new AppTextFormField(std::move(number), content);
    m_number->setObjectName(QStringLiteral("walletNumber"));
    // Submitting the field goes through proceed, the same path as the button, validation included.
    connect(m_number, &AppTextFormField::submitted, this, &PaymentMethodsBottomSheet::proceed);
    column->addWidget(m_number);

    // Created with no text or action: retranslate gives the text and refreshChoice gives the
    // action.
    m_proceed = new AppFilledButton(QString(), {}, content);
    m_proceed->setObjectName(QStringLiteral("proceed"));
    m_proceed->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addSpacing(4);
    column->addWidget(m_proceed);
    // Texts come first, then refreshChoice, which hides or shows the number and sets the button's
    // action from any choice kept above.
    retranslate();
    refreshChoice();
    return content;
}

BorderedBox *PaymentMethodsBottomSheet::tileOf(qint64 paymentMethodId) const
{
    // Returns the guarded pointer's value, so a box already deleted also gives null.
    for (const MethodTile &tile : m_tiles)
        if (tile.method.paymentMethodId == paymentMethodId)
            return tile.box;
    return nullptr;
}

void PaymentMethodsBottomSheet::choose(qint64 paymentMethodId)
{
    // Only ids among the current tiles are taken. An unknown id leaves the choice and the drawing
    // as they were.
    for (const MethodTile &tile : m_tiles) {
        if (tile.method.paymentMethodId == paymentMethodId) {
            m_chosen = tile.method;
            refreshChoice();
            return;
        }
    }
}

void PaymentMethodsBottomSheet::refreshChoice()
{
    const AppColor &colours = AppTheme::colors();
    for (const MethodTile &tile : m_tiles) {
        // The chosen tile gets a 2 px primary border and its tick; every other tile gets a 1 px
        // gray border and no tick.
        const bool chosen = m_chosen && m_chosen->paymentMethodId == tile.method.paymentMethodId;
        if (tile.box)
            tile.box->setBorder(chosen ? colours.primary() : colours.gray400(), chosen ? 2 : 1);
        if (tile.check)
            tile.check->setVisible(chosen);
        Accessibility::setChecked(tile.box, chosen);
    }
    // Tab stops once in the group: on the chosen method, else the first.
    for (qsizetype i = 0; i < m_tiles.size(); ++i) {
        // Example: with no choice, the first box is the one Tab stop and the rest take only click
        // focus. Once the third is chosen, the third alone is the stop.
        const bool stop = m_chosen ? m_chosen->paymentMethodId == m_tiles[i].method.paymentMethodId : i == 0;
        if (m_tiles[i].box)
            m_tiles[i].box->setFocusPolicy(stop ? Qt::StrongFocus : Qt::ClickFocus);
    }
    // Only the method with id kWalletMethodId shows the number label and field.
    const bool wallet = m_chosen && m_chosen->paymentMethodId == kWalletMethodId;
    if (m_numberLabel)
        m_numberLabel->setVisible(wallet);
    if (m_number)
        m_number->setVisible(wallet);
    if (m_proceed)
        m_proceed->setOnPressed(m_chosen ? std::function<void()>([this] { proceed(); }) : std::function<void()>());
}

void PaymentMethodsBottomSheet::proceed()
{
    // Without a choice nothing is sent; this also covers a submit from the number field.
    if (!m_chosen)
        return;
    const bool wallet = m_chosen->paymentMethodId == kWalletMethodId;
    // For the wallet method, an invalid number stops here before any order is placed.
    if (wallet && m_number && !m_number->validate())
        return;
    std::optional<QString> number;
    // Other methods send no number, even if the hidden field still holds text.
    if (wallet && m_number)
        number = m_number->text();  // as typed, spaces and all
    (void)m_container.notifier(onlinePaymentNotifierProvider)
        .submitPayment(m_couponCode, m_courseSlug, m_chosen->paymentMethodId, number);
}

void PaymentMethodsBottomSheet::onAnswer(const CheckoutResponse &answer)
{
    // The redirect flag comes from the method chosen when the answer arrives; with no choice it is
    // false.
    const bool redirect = m_chosen ? m_chosen->redirect : false;
    // The sheet goes first and hears no more; what follows is the caller's.
    OnResult onResult = m_onResult;
    // Resetting the subscription stops any later order answer from reaching this sheet.
    m_orderListener = {};
    // With no navigator or no parent, nothing is closed, yet onResult still runs.
    if (Navigator *navigator = Navigator::of(this); navigator && parentWidget())
        navigator->closePage(parentWidget());
    if (onResult)
        onResult(answer, redirect);
}

bool PaymentMethodsBottomSheet::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses are handled; every other event goes to the default filter.
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // Arrows held with Shift, Ctrl or similar pass on untouched; only the keypad modifier is
    // allowed.
    if (key->modifiers() != Qt::NoModifier && key->modifiers() != Qt::KeypadModifier)
        return QWidget::eventFilter(watched, event);
    // Along the column Down goes on; across it the line's end, the left in
    // Arabic, as Qt's own radio buttons have it.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    int step = 0;
    // Example in a right-to-left layout: Left gives +1 and Right gives -1. Down and Up give +1 and
    // -1 in both directions.
    if (key->key() == Qt::Key_Down || key->key() == (rtl ? Qt::Key_Left : Qt::Key_Right))
        step = 1;
    else if (key->key() == Qt::Key_Up || key->key() == (rtl ? Qt::Key_Right : Qt::Key_Left))
        step = -1;
    if (step == 0)
        return QWidget::eventFilter(watched, event);
    // Finds the watched box's index; a box that is not among m_tiles leaves -1.
    qsizetype at = -1;
    for (qsizetype i = 0; i < m_tiles.size(); ++i)
        if (m_tiles[i].box == watched)
            at = i;
    const qsizetype to = at + step;
    // The key is consumed even when there is no tile to move to. Example: Up on the first tile
    // gives at 0 and to -1, so the key is eaten and nothing changes.
    if (at < 0 || to < 0 || to >= m_tiles.size() || m_tiles[to].box == nullptr)
        return true;
    BorderedBox *next = m_tiles[to].box;
    // Choosing before focusing lets refreshChoice move the single Tab stop to the new box first.
    choose(m_tiles[to].method.paymentMethodId);
    next->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // Walks up to the scroll area that holds the list and scrolls the new box into view, with an 8
    // px vertical margin.
    for (QWidget *up = next->parentWidget(); up != nullptr && up != this; up = up->parentWidget())
        if (auto *scroll = qobject_cast<QScrollArea *>(up))
            scroll->ensureWidgetVisible(next, 0, 8);
    return true;
}

void PaymentMethodsBottomSheet::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A locale change rewrites every text the sheet shows.
    if (event->type() == QEvent::LocaleChange)
        retranslate();
}

void PaymentMethodsBottomSheet::retranslate()
{
    const AppLocalizations &texts = AppLocalizations::of(locale());
    // With no tiles, m_title is the "no methods" label, so only that label gets text.
    if (m_tiles.isEmpty()) {
        if (m_title)
            m_title->setText(texts.paymentMethodsBottomSheetNoPaymentMethodsAvailable());
        return;
    }
    if (m_title)
        m_title->setText(texts.paymentMethodsBottomSheetTitle());
    // Method names come from the model's English or Arabic field, picked by the localization
    // notifier rather than by this widget's locale().
    const bool english = m_container.notifier(localizationNotifierProvider).isEn();
    for (const MethodTile &tile : m_tiles)
        if (tile.name)
            tile.name->setText(english ? tile.method.nameEn : tile.method.nameAr);
    if (m_numberLabel)
        m_numberLabel->setText(texts.paymentMethodsBottomSheetPhoneNumberLabel());
    if (m_number)
        m_number->setHintText(texts.paymentMethodsBottomSheetPhoneNumberHint());
    if (m_proceed) {
        m_proceed->setText(texts.checkoutScreenProceedToPaymentButtonLabel());
        // The button's size hint follows the new text length.
        m_proceed->updateGeometry();
    }
}

void PaymentMethodsBottomSheet::paintEvent(QPaintEvent *)
{
    // Rounded on top, square where it meets the window's bottom edge.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Filled with the palette's window colour, with no outline.
    painter.setBrush(palette().color(QPalette::Window));
    const QRectF r = rect();
    painter.drawRoundedRect(r, 16, 16);
    // The lower half is filled again as a plain rectangle, covering the rounding of the two bottom
    // corners.
    painter.drawRect(r.adjusted(0, r.height() / 2, 0, 0));
}
