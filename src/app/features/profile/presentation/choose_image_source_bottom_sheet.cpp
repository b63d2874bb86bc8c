/*
 * Builds the sheet for choosing a new profile photo: a title and two tappable rows, camera and
 * gallery, each of which starts an image pick. pick() allows one pick at a time and runs it
 * through runPick. runPick awaits the picker service and, if the sheet still exists, clears the
 * busy flag and passes any chosen path to onPicked. onPicked forwards the path to the caller's
 * callback and asks the navigator to close the overlay page that holds the sheet. retranslate()
 * sets the texts at construction and on each locale change.
 */
#include "features/profile/presentation/choose_image_source_bottom_sheet.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include "core/design_system/app_text_style.h"
#include "core/design_system/app_theme.h"
#include "core/routes/navigator.h"
#include "core/widgets/app_icon.h"
#include "core/widgets/app_text.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"

namespace {

QLabel *rowText(const TextStyle &style, QColor colour, QWidget *parent) {
    QLabel *label = appText(style, parent, {.colour = colour});
    // Clicks reach the row under the text.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// Runs one pick; the sheet may be closed while the dialog is open.
QCoro::Task<void> runPick(std::shared_ptr<ImagePickerService> picker, ImageSource source,
                          QPointer<ChooseImageSourceBottomSheet> sheet, std::function<void(const QString &)> onPicked,
                          std::function<void()> done) {
    // A named task: GCC 12 destroys temporaries of a co_await expression twice.
    auto pick = picker->pickImage([](const QString &) {}, source);
    const auto picked = co_await std::move(pick);
    // The QPointer becomes null once the sheet is destroyed, so after that nothing of the sheet is
    // touched, not even its busy flag.
    if (!sheet) co_return;
    // done runs before onPicked, so the flag is cleared even when the callback closes the sheet. A
    // cancelled pick, which has no path, only clears the flag.
    done();
    if (picked) onPicked(*picked);
}

} // namespace

// The whole row is the tap target; the icon and the labels pass mouse events through to it.
ProfileImageSourceItem::ProfileImageSourceItem(const QString &iconPath, std::function<void()> onTap, QWidget *parent)
    : TapArea(std::move(onTap), parent) {
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(24, 18, 24, 18);
    row->setSpacing(25);
    auto *icon = AppIcon::asset(iconPath, 32, AppTheme::primary(), std::nullopt, std::nullopt, this);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(icon, 0, Qt::AlignVCenter);
    auto *column = new QVBoxLayout;
    column->setSpacing(4);
    m_title = rowText(AppTextStyle::workSans16pxSemibold(), QColor(), this);
    m_description = rowText(AppTextStyle::workSans12pxRegular(), AppTheme::colors().gray650(), this);
    column->addWidget(m_title);
    column->addWidget(m_description);
    row->addLayout(column, 1);
}

void ProfileImageSourceItem::setTexts(const QString &title, const QString &description) {
    m_title->setText(title);
    m_description->setText(description);
}

QString ProfileImageSourceItem::title() const {
    return m_title->text();
}

void ProfileImageSourceItem::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor border = AppTheme::colors().gray400();
    // A focused row gets a border in the primary colour, which is the only focus mark because the
    // row paints its own frame.
    if (hasFocus()) border = AppTheme::primary();
    painter.setPen(QPen(border, 0.5));
    painter.setBrush(palette().color(QPalette::Base));
    // The half-pixel inset keeps the 0.5-wide line inside the widget, so it is not clipped at the
    // edges.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
}

ChooseImageSourceBottomSheet::ChooseImageSourceBottomSheet(state::Container &container, OnImageSelected onImageSelected,
                                                           QWidget *parent)
    : QWidget(parent), m_onImageSelected(std::move(onImageSelected)),
      m_picker(container.read(imagePickerServiceProvider)) {
    // Automatic fill is off because paintEvent draws the background itself, with rounded top
    // corners.
    setAutoFillBackground(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(16);
    m_title = rowText(AppTextStyle::workSans16pxSemibold(), QColor(), this);
    m_title->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_title);
    m_camera = new ProfileImageSourceItem(
        QStringLiteral("assets/icons/fluent_camera.svg"), [this] { pick(ImageSource::Camera); }, this);
    m_camera->setObjectName(QStringLiteral("camera"));
    layout->addWidget(m_camera);
    m_gallery = new ProfileImageSourceItem(
        QStringLiteral("assets/icons/fluent_gallery.svg"), [this] { pick(ImageSource::Gallery); }, this);
    m_gallery->setObjectName(QStringLiteral("gallery"));
    layout->addWidget(m_gallery);
    retranslate();
}

void ChooseImageSourceBottomSheet::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LocaleChange) retranslate();
}

void ChooseImageSourceBottomSheet::paintEvent(QPaintEvent *) {
    // Rounded on top, square where it meets the window's bottom edge.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::Window));
    const QRectF r = rect();
    painter.drawRoundedRect(r, 16, 16);
    // This square rectangle covers the lower half and hides the bottom corners of the rounded one.
    painter.drawRect(r.adjusted(0, r.height() / 2, 0, 0));
}

void ChooseImageSourceBottomSheet::retranslate() {
    const AppLocalizations &texts = AppLocalizations::of(locale());
    m_title->setText(texts.changeProfilePhotoBottomSheetTitle());
    m_camera->setTexts(texts.changeProfilePhotoBottomSheetTakePhotoButtonLabel(),
                       texts.changeProfilePhotoBottomSheetTakePhotoButtonDescription());
    m_gallery->setTexts(texts.changeProfilePhotoBottomSheetChooseFromGalleryButtonLabel(),
                        texts.changeProfilePhotoBottomSheetChooseFromGalleryButtonDescription());
}

void ChooseImageSourceBottomSheet::pick(ImageSource source) {
    // One dialog at a time.
    if (m_picking) return;
    // The flag is set before the pick starts and is cleared only through done in runPick; if the
    // sheet is destroyed first, the flag goes with it.
    m_picking = true;
    // The returned task is not kept. The coroutine holds its own copies of the picker pointer and
    // the callbacks, and the callbacks that capture this run only after the QPointer check.
    runPick(
        m_picker, source, QPointer<ChooseImageSourceBottomSheet>(this), [this](const QString &path) { onPicked(path); },
        [this] { m_picking = false; });
}

void ChooseImageSourceBottomSheet::onPicked(const QString &path) {
    // An empty callback is skipped, but the sheet is still closed.
    if (m_onImageSelected) m_onImageSelected(path);
    // The overlay page the navigator wrapped the sheet in.
    if (Navigator *navigator = Navigator::of(this); navigator && parentWidget()) navigator->closePage(parentWidget());
}
