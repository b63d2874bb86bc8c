/*
 * Builds the manual transfer screen: an app bar, then a body that waits on the global config. Once
 * the config is loaded, the body shows the course summary with its formatted total, one copyable
 * row per transaction detail, a receipt drop zone and a submit button. Picking a receipt runs the
 * image picker as a coroutine guarded by a QPointer, stores the path and switches the drop zone
 * from its empty half to its picked half. Submitting needs a receipt and passes it, with the
 * coupon and course slug, to the manual payment notifier. A listener on that notifier routes to
 * the under-review screen when a response arrives. Texts are set in retranslate, which runs on
 * construction, after the content is built and on each locale change; the QPointer members stay
 * null until the content exists, so every refresh checks them.
 */
#include "features/checkout/presentation/manual_payment_screen.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/api/widgets/async_state_widget.h"
#include "core/design_system/app_text_style.h"
#include "core/design_system/app_theme.h"
#include "core/extensions/screen_ref_extension.h"
#include "core/routes/app_router.h"
#include "core/services/image_picker_service.h"
#include "core/utils/clipboard_util.h"
#include "core/utils/price_formatter.h"
#include "core/utils/snack_bars.h"
#include "core/widgets/app_app_bar.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_icon.h"
#include "core/widgets/app_image.h"
#include "core/widgets/app_text.h"
#include "core/widgets/elided_text.h"
#include "core/widgets/image_cache.h"
#include "core/widgets/mirrored_margins.h"
#include "features/checkout/models/payment_under_review_args.h"
#include "features/checkout/presentation/back_to_course.h"
#include "features/checkout/presentation/manual_payment_notifier.h"
#include "core/widgets/bordered_box.h"
#include "features/checkout/presentation/widgets/course_summary_box.h"
#include "features/checkout/presentation/widgets/receipt_drop_zone.h"
#include "features/global_config/presentation/providers/global_config_notifier.h"
#include "core/widgets/accessibility.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"

namespace {

// One pick; the screen may close while the dialog is open.
QCoro::Task<void> runReceiptPick(std::shared_ptr<ImagePickerService> picker, QPointer<ManualPaymentScreen> screen,
                                 std::function<void(std::optional<QString>)> done)
{
    // The callback passed first does nothing with its string; only the awaited result is used.
    auto pick = picker->pickImage([](const QString &) {}, ImageSource::Gallery);
    const std::optional<QString> picked = co_await std::move(pick);
    // The QPointer becomes null once the screen is destroyed, so done, which writes into the
    // screen, runs only while the screen exists. A cancelled pick arrives as nullopt and is still
    // passed on, so the picking flag gets cleared.
    if (screen)
        done(picked);
}

} // namespace

void DashedBorderPainter::paint(QPainter &painter, const QSizeF &size) const
{
    // The save and restore calls bracket the antialiasing, pen and brush changes, so the caller's
    // painter is left as it was.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(m_colour, 1);
    // In pen widths: 6 drawn, 4 left out, from the outline's start.
    pen.setDashPattern({6, 4});
    pen.setDashOffset(0);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Worked example: a size of 100 by 40 gives the rectangle from (0.5, 0.5) to (99.5, 39.5).
    // With the 1-wide pen centred on that path, the stroke spans exactly 0 to 100 by 0 to 40.
    QPainterPath outline;
    // Half a pixel in, so the whole line shows inside the zone.
    outline.addRoundedRect(QRectF(QPointF(0, 0), size).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    painter.drawPath(outline);
    painter.restore();
}

ManualPaymentOptionItem::ManualPaymentOptionItem(const PaymentTransactionDetail &detail, QWidget *parent)
    : QWidget(parent), m_value(detail.value.value_or(QString()))
{
    setObjectName(QStringLiteral("transferDetail"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *box = new BorderedBox(this);
    box->setRadius(8);
    outer->addWidget(box);
    auto *row = new QHBoxLayout(box);
    MirroredMargins::apply(row, QMargins(12, 10, 8, 10));
    row->setSpacing(8);
    auto *column = new QVBoxLayout;
    column->setSpacing(4);
    QLabel *title = appText(AppTextStyle::workSans14pxRegular(), box, {.colour = AppTheme::colors().gray700()});
    title->setObjectName(QStringLiteral("title"));
    title->setText(detail.title.value_or(QString()));
    column->addWidget(title);
    QLabel *value = appText(AppTextStyle::workSans16pxSemibold(), box);
    value->setObjectName(QStringLiteral("value"));
    value->setText(m_value);
    // Selectable (and so a focus stop) only where there is text to copy.
    if (!m_value.trimmed().isEmpty()) value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(value);
    // Stretch 1 gives the text column all the spare width, which keeps the fixed 40 by 40 copy
    // button at the row's end.
    row->addLayout(column, 1);

    auto *copy = new QToolButton(box);
    copy->setObjectName(QStringLiteral("copy"));
    // Named by the detail it copies: the screen has one per detail.
    Accessibility::setToolTip(copy, [title = detail.title.value_or(QString())](const AppLocalizations &texts) {
        // The title is captured by value because detail is a reference that is only valid during
        // the constructor. A blank title falls back to the generic copy label.
        return title.trimmed().isEmpty() ? texts.a11yCopyLabel() : texts.a11yCopyNamed(title);
    });
    copy->setAutoRaise(true);
    copy->setCursor(Qt::PointingHandCursor);
    copy->setFixedSize(40, 40);
    auto *copyLayout = new QHBoxLayout(copy);
    copyLayout->setContentsMargins(0, 0, 0, 0);
    AppIcon *icon = AppIcon::asset(QStringLiteral("assets/icons/copy_linear.svg"), 24, AppTheme::primary(),
                                   std::nullopt, std::nullopt, copy);
    // The icon lets mouse events pass through, so a click on it reaches the tool button beneath.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    copyLayout->addWidget(icon, 0, Qt::AlignCenter);
    connect(copy, &QToolButton::clicked, this, [this] {
        // The snack text is looked up from the widget's locale when the clipboard helper calls
        // back, not when the item was built.
        ClipboardUtil::copyToClipboard(m_value, [this] {
            SnackBars::showSuccessSnackBar(this,
                                           AppLocalizations::of(locale()).manualPaymentScreenPaymentAddressCopied());
        });
    });
    row->addWidget(copy, 0, Qt::AlignVCenter);
    m_copy = copy;
}

ManualPaymentScreen::ManualPaymentScreen(state::Container &container, const ManualPaymentArgs &args, QWidget *parent)
    : ScreenFrame(parent), m_container(container), m_args(args),
      m_title(appText(AppTextStyle::workSans16pxSemibold(), nullptr, {.wordWrap = false}))
{
    setObjectName(QStringLiteral("manualPaymentScreen"));
    setAppBar(new AppAppBar(container, m_title, true));
    // A form: each detail's value near its title however wide the window.
    setContentWidth(ContentWidth::ReadableColumn);
    // The widget starts from the config's current value. The builder turns loaded data into the
    // content, and the last callback invalidates the config provider.
    m_view = new AsyncStateWidget<GlobalConfigResponse>(
        container.read(globalConfigNotifierProvider),
        [this](const GlobalConfigResponse &config) { return buildContent(config); },
        [this] { m_container.invalidate(globalConfigNotifierProvider); });
    setBody(m_view);
    // Every later config value is forwarded to the async widget, so the body follows loading,
    // error and data after construction. The subscription lives in a member, so it lasts as long
    // as the screen.
    m_configWatch = container.listen(globalConfigNotifierProvider,
                                     [this](const auto *, const auto &next) { m_view->setValue(next); });
    m_orderListener = ScreenRefExtension::norvListen(
        this, container, manualPaymentNotifierProvider,
        NorvListenOptions<std::optional<CheckoutResponse>>{.whenData = [this](const auto &answer) {
            // An empty answer means no order has produced a response yet and is ignored. A failed
            // order never reaches this handler, and m_receipt is left as it is.
            if (!answer)
                return;
            goToPaymentResult(m_container, QStringLiteral("/payment_under_review"),
                              PaymentUnderReviewArgs{answer->message, m_args.courseSlug, std::nullopt, std::nullopt},
                              m_args.courseSlug);
        }});
    // At this point only the title exists; every other label is still null and is skipped.
    retranslate();
}

QString ManualPaymentScreen::getFileName(const QString &path)
{
    // Example: "a/b/receipt.png" has its last slash at index 3, which gives "receipt.png".
    // "receipt.png" has no slash, so the index is -1 and the whole path is returned. A trailing
    // slash gives an empty name, and only '/' is searched for.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

QWidget *ManualPaymentScreen::buildContent(const GlobalConfigResponse &config)
{
    const AppColor &colours = AppTheme::colors();
    auto *content = new QWidget;
    QVBoxLayout *column = columnLayout(content);
    column->setSpacing(16);

    CourseSummaryBox *summary = new CourseSummaryBox(m_container, m_args.courseCover, content);
    summary->nameText()->setText(m_args.courseName);
    auto *priceRow = new QHBoxLayout;
    priceRow->setSpacing(0);
    m_priceLabel = appText(AppTextStyle::workSans14pxRegular(), content, {.wordWrap = false});
    priceRow->addWidget(m_priceLabel);
    QLabel *price = appText(AppTextStyle::workSans14pxBold(), content, {.colour = colours.primary(), .wordWrap = false});
    price->setObjectName(QStringLiteral("totalPrice"));
    // The total is formatted once here; retranslate does not touch it.
    price->setText(m_container.read(priceFormatterProvider).labelText(m_args.totalPrice));
    priceRow->addWidget(price);
    priceRow->addStretch(1);
    summary->details()->addLayout(priceRow);
    column->addWidget(summary);

    m_instruction = appText(AppTextStyle::workSans14pxRegular(), content);
    column->addWidget(m_instruction);
    // One item is added per detail, in the config's order; an empty list adds none.
    for (const PaymentTransactionDetail &detail : config.data.paymentTransactionDetails)
        column->addWidget(new ManualPaymentOptionItem(detail, content));

    m_uploadLabel = appText(AppTextStyle::workSans16pxSemibold(), content);
    column->addWidget(m_uploadLabel);
    auto *zone = new ReceiptDropZone(content);
    zone->setObjectName(QStringLiteral("receiptDropZone"));
    // Any click on the zone opens the picker; pickReceipt ignores it while a dialog is already
    // open.
    connect(zone, &QAbstractButton::clicked, this, [this] { pickReceipt(); });
    auto *zoneColumn = new QVBoxLayout(zone);
    zoneColumn->setContentsMargins(16, 20, 16, 20);
    // Both the empty half and the picked half live in the zone at once; refreshDropZone shows
    // exactly one of them, depending on whether a receipt is set.
    m_emptyZone = new QWidget(zone);
    auto *empty = new QVBoxLayout(m_emptyZone);
    empty->setContentsMargins(0, 0, 0, 0);
    empty->setSpacing(8);
    AppImage *cloud = AppImage::asset(QStringLiteral("assets/images/cloud_upload.png"), Qt::KeepAspectRatio, 48, 48,
                                      m_emptyZone);
    empty->addWidget(cloud, 0, Qt::AlignHCenter);
    m_tapLabel = appText(AppTextStyle::workSans14pxMedium(), m_emptyZone, {.alignment = Qt::AlignHCenter});
    empty->addWidget(m_tapLabel);
    m_supportsLabel = appText(AppTextStyle::workSans12pxRegular(), m_emptyZone,
                              {.colour = colours.gray650(), .alignment = Qt::AlignHCenter});
    empty->addWidget(m_supportsLabel);
    zoneColumn->addWidget(m_emptyZone);
    m_pickedZone = new QWidget(zone);
    auto *picked = new QVBoxLayout(m_pickedZone);
    picked->setContentsMargins(0, 0, 0, 0);
    picked->setSpacing(8);
    picked->addWidget(AppIcon::asset(QStringLiteral("assets/icons/check_circle.svg"), 40, colours.green(),
                                     std::nullopt, std::nullopt, m_pickedZone),
                      0, Qt::AlignHCenter);
    m_fileName = appText(AppTextStyle::workSans14pxMedium(), m_pickedZone, {.alignment = Qt::AlignHCenter});
    m_fileName->setObjectName(QStringLiteral("receiptName"));
    picked->addWidget(m_fileName);
    zoneColumn->addWidget(m_pickedZone);
    // This must run after every child is added. It makes the children transparent to the mouse so
    // each press lands on the zone itself and emits clicked; a child added later would not be
    // covered.
    for (QWidget *child : zone->findChildren<QWidget *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(zone);
    m_dropZone = zone;

    // The button starts with empty text; retranslate gives it its label.
    m_submit = new AppFilledButton(QString(), [this] { submit(); }, content);
    m_submit->setObjectName(QStringLiteral("submitPayment"));
    m_submit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addSpacing(8);
    column->addWidget(m_submit);
    column->addStretch(1);
    // A receipt picked before a rebuild is shown straight away in the new zone, then the new
    // labels get their texts.
    refreshDropZone();
    retranslate();
    return content;
}

void ManualPaymentScreen::setReceipt(const QString &path)
{
    // Replaces any earlier path. This is the only place that changes m_receipt.
    m_receipt = path;
    refreshDropZone();
}

void ManualPaymentScreen::refreshDropZone()
{
    // Each widget is checked because all of them stay null until the content has been built.
    if (m_emptyZone)
        m_emptyZone->setVisible(!m_receipt);
    if (m_pickedZone)
        m_pickedZone->setVisible(m_receipt.has_value());
    if (m_fileName)
        m_fileName->setText(m_receipt ? getFileName(*m_receipt) : QString());
    // qobject_cast returns null while m_dropZone is null. Otherwise the zone is given either the
    // chosen-file text with the bare file name, or the supported-formats text.
    if (auto *zone = qobject_cast<ReceiptDropZone *>(m_dropZone.data())) {
        const AppLocalizations &texts = AppLocalizations::of(locale());
        zone->setChosen(m_receipt ? texts.manualPaymentScreenReceiptChosen(getFileName(*m_receipt))
                                  : texts.manualPaymentScreenSupportsJPGPNG());
    }
}

void ManualPaymentScreen::pickReceipt()
{
    // One dialog at a time.
    if (m_picking)
        return;
    // Cleared only inside the done callback, which runs only while the screen still exists.
    m_picking = true;
    QPointer<ManualPaymentScreen> self(this);
    // The callback dereferences self without a check because runReceiptPick calls done only after
    // confirming the screen is alive.
    runReceiptPick(m_container.read(imagePickerServiceProvider), self, [self](std::optional<QString> picked) {
        self->m_picking = false;
        // A cancelled pick keeps the previous receipt.
        if (picked)
            self->setReceipt(*picked);
    });
}

void ManualPaymentScreen::submit()
{
    // With no receipt, a snack bar is shown and no order is placed.
    if (!m_receipt) {
        SnackBars::show(this, AppLocalizations::of(locale()).manualPaymentScreenUploadReceiptError(),
                        SnackBars::defaultBackground(), SnackBars::defaultTextStyle());
        return;
    }
    (void)m_container.notifier(manualPaymentNotifierProvider)
        .submitPayment(m_args.couponCode, m_args.courseSlug, *m_receipt);
}

void ManualPaymentScreen::changeEvent(QEvent *event)
{
    // The base class handles the event first; the texts are then reset only on a locale change.
    ScreenFrame::changeEvent(event);
    if (event->type() == QEvent::LocaleChange)
        retranslate();
}

void ManualPaymentScreen::retranslate()
{
    // Texts come from the widget's current locale, so a LocaleChange picks up the new language.
    const AppLocalizations &texts = AppLocalizations::of(locale());
    m_title->setText(texts.manualPaymentScreenAppBarTitle());
    if (m_priceLabel)
        m_priceLabel->setText(texts.manualPaymentScreenCourseTotalPriceLabel());
    if (m_instruction)
        m_instruction->setText(texts.manualPaymentScreenInstructionLabel());
    if (m_uploadLabel)
        m_uploadLabel->setText(texts.manualPaymentScreenUploadReceiptLabel());
    if (m_tapLabel)
        m_tapLabel->setText(texts.manualPaymentScreenTapToUploadScreenshotLabel());
    if (m_supportsLabel)
        m_supportsLabel->setText(texts.manualPaymentScreenSupportsJPGPNG());
    // The drop zone's texts depend on the locale, so they are rebuilt here as well.
    refreshDropZone();
    if (m_submit) {
        m_submit->setText(texts.manualPaymentScreenSubmitPaymentButtonLabel());
        // The new label may be wider or narrower, so the layout is asked to take the button's size
        // hint again.
        m_submit->updateGeometry();
    }
}
