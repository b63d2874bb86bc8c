/*
 * Builds the edit-profile form and its round avatar, and sends a save through the profile
 * notifier. The screen copies the session's user once at construction. It keeps the typed name in
 * m_name through the name field's onChanged, and the picked photo path in m_pickedImage; save
 * hands both to updateProfile. A listener on the notifier calls onSaved only for data that holds a
 * response: onSaved stores the new user in the session in the background, shows the server's
 * message and pops the route. ProfileAvatar shows a cached network picture until a file is picked,
 * then decodes that file on a worker and drops stale decodes.
 */
#include "features/profile/presentation/manage_profile_screen.h"

#include <memory>

#include <QEvent>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QUrl>
#include <QVBoxLayout>

#include "core/design_system/app_text_style.h"
#include "core/design_system/app_theme.h"
#include "core/extensions/screen_ref_extension.h"
#include "core/routes/app_router.h"
#include "core/routes/navigator.h"
#include "core/utils/logger.h"
#include "core/utils/on_worker.h"
#include "core/utils/snack_bars.h"
#include "core/widgets/app_app_bar.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_icon.h"
#include "core/widgets/app_text_form_field.h"
#include "core/widgets/image_cache.h"
#include "features/auth/presentation/session_notifier.h"
#include "features/profile/presentation/choose_image_source_bottom_sheet.h"
#include "features/profile/presentation/manage_profile_notifier.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"

namespace {

// A plain-text caption in the 14 px regular font; its text stays empty until retranslate fills it.
QLabel *fieldCaption(QWidget *parent) {
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(AppTextStyle::workSans14pxRegular().font());
    return label;
}

// A photo decoded to about the size it is shown at: camera pictures are big.
QImage decodeForAvatar(const QString &path, int side) {
    // setAutoTransform applies the file's orientation before scaling, so a camera photo shot
    // sideways is read upright.
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // The photo is only ever shrunk. For example, a 4000x3000 photo with side 300 is read at
    // 400x300, because KeepAspectRatioByExpanding makes the shorter side equal side. A photo whose
    // shorter side is 300 or less, or whose size the reader cannot tell, is read as stored.
    if (size.isValid() && qMin(size.width(), size.height()) > side)
        reader.setScaledSize(size.scaled(side, side, Qt::KeepAspectRatioByExpanding));
    // A file that cannot be read gives a null QImage; decode checks for that.
    return reader.read();
}

// Waits for a storage failure that nobody else would see: the user in memory
// is already the new one.
QCoro::Task<void> storeQuietly(QCoro::Task<void> task) {
    // Any exception from the storing task is logged and swallowed, so the caller can drop the
    // returned task without an error escaping.
    try {
        co_await std::move(task);
    } catch (...) {
        Logger::e(QStringLiteral("The updated user could not be stored"));
    }
}

} // namespace

// The widget is a fixed 100x100 (2 * kRadius). A URL that ImageCache::fetchable rejects never
// starts a fetch, so the silhouette stays.
ProfileAvatar::ProfileAvatar(state::Container &container, const QString &url, QWidget *parent) : QWidget(parent) {
    setFixedSize(sizeHint());
    const QUrl source(url);
    if (!ImageCache::fetchable(source)) return;
    container.read(imageCacheProvider)->fetch(source, this, [this](const QByteArray &bytes) {
        // A picked photo wins over a late network picture.
        if (!m_shownFile.isEmpty() || !m_pendingFile.isEmpty()) return;
        // Bytes that do not decode leave whatever is shown untouched.
        QImage image = QImage::fromData(bytes);
        if (image.isNull()) return;
        m_image = std::move(image);
        update();
        emit imageChanged();
    });
}

// m_pendingFile is set before decoding starts, so a network picture that arrives meanwhile is
// ignored. A later call overwrites it, which makes the earlier decode drop its result when it
// finishes.
void ProfileAvatar::showFile(const QString &path) {
    m_pendingFile = path;
    (void)decode(path);
}

QCoro::Task<> ProfileAvatar::decode(QString path) {
    // The widget may be deleted while the worker decodes; the QPointer is checked after the await.
    const QPointer<ProfileAvatar> self(this);
    // 2 * 50 * 3 = 300 pixels, three times the widget's 100-pixel diameter.
    const int side = 2 * kRadius * 3;
    // Only the path and side are copied into the worker; nothing there touches the widget off the
    // UI thread.
    QCoro::Task<QImage> decoding = onWorker([path, side] { return decodeForAvatar(path, side); });
    const QImage image = co_await std::move(decoding);
    // Only the latest pick counts.
    if (!self || path != m_pendingFile) co_return;
    // When the file fails to decode, the pending path is still cleared and m_shownFile keeps its
    // old value. With no earlier pick, both are then empty, so a late network picture may still
    // appear.
    m_pendingFile.clear();
    if (image.isNull()) co_return;
    m_image = image;
    m_shownFile = path;
    update();
    emit imageChanged();
}

void ProfileAvatar::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The half-pixel inset keeps the antialiased rim of the circle inside the widget.
    const QRectF circle = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath clip;
    clip.addEllipse(circle);
    painter.setClipPath(clip);
    // The gray background is clipped to the circle, so the corners stay unpainted.
    painter.fillRect(rect(), AppTheme::colors().gray400());
    if (m_image.isNull()) {
        // A plain silhouette until a picture is here.
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        const QPointF centre = circle.center();
        // A head of radius 18, 10 px above the centre, and a 36x30 body 46 px below it. The circle
        // clip cuts the body off at the bottom.
        painter.drawEllipse(QPointF(centre.x(), centre.y() - 10), 18, 18);
        painter.drawEllipse(QPointF(centre.x(), centre.y() + 46), 36, 30);
        return;
    }
    // The image covers the circle and is centred. For example, a 400x300 image scales to 133x100
    // and is drawn at x = -16, so the clip crops both sides.
    const QSize target = m_image.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
    const QRect drawn(QPoint((width() - target.width()) / 2, (height() - target.height()) / 2), target);
    painter.drawImage(drawn, m_image);
}

ManageProfileScreen::ManageProfileScreen(state::Container &container, QWidget *parent)
    : ScreenFrame(parent), m_container(container) {
    // The user it opened with; a session that ends meanwhile leaves it.
    if (const auto &auth = container.read(sessionNotifierProvider).authData) m_user = auth->user;
    // The name starts as the user's own, so a save without typing sends the unchanged name.
    // Without a session, m_user stays default-constructed.
    m_name = m_user.name;

    m_title = new QLabel;
    m_title->setTextFormat(Qt::PlainText);
    setAppBar(new AppAppBar(container, m_title, true));

    auto *content = new QWidget;
    QVBoxLayout *body = columnLayout(content);
    // With the only stretch at the top, the form sits against the bottom when the window is taller
    // than it.
    body->addStretch(1);

    m_avatar = new ProfileAvatar(container, m_user.image, content);
    m_avatar->setObjectName(QStringLiteral("avatar"));
    body->addWidget(m_avatar, 0, Qt::AlignHCenter);
    body->addSpacing(8);
    m_changePhoto = new AppTextButton(
        QString(), [this] { openImageSourceSheet(); }, AppTextStyle::workSans14pxBold().withColor(AppTheme::primary()),
        content);
    m_changePhoto->setObjectName(QStringLiteral("changePhoto"));
    body->addWidget(m_changePhoto, 0, Qt::AlignHCenter);
    body->addSpacing(24);

    // Places a caption above its field, 8 px apart and 16 px below the field. The caption is
    // created here but only gets its text in retranslate.
    const auto group = [&](QLabel *&label, AppTextFormField *field) {
        label = fieldCaption(content);
        body->addWidget(label);
        body->addSpacing(8);
        body->addWidget(field);
        body->addSpacing(16);
    };
    AppTextFormField::Options name;
    name.initialValue = m_name;
    name.keyboardType = KeyboardType::name;
    name.textInputAction = TextInputAction::done;
    // save reads m_name, not the field, so this callback must keep it current.
    name.onChanged = [this](const QString &text) { m_name = text; };
    m_nameField = new AppTextFormField(std::move(name), content);
    m_nameField->setObjectName(QStringLiteral("name"));
    group(m_nameCaption, m_nameField);

    const TextStyle readOnly = AppTextStyle::workSans14pxRegular().withColor(AppTheme::colors().gray600());
    AppTextFormField::Options email;
    email.initialValue = m_user.email;
    // Email and phone are only shown: they are disabled and never sent by save.
    email.enabled = false;
    email.style = readOnly;
    m_emailField = new AppTextFormField(std::move(email), content);
    m_emailField->setObjectName(QStringLiteral("email"));
    group(m_emailCaption, m_emailField);

    AppTextFormField::Options phone;
    // Shown as phoneKey, a tab, then phone, in one disabled field.
    phone.initialValue = m_user.phoneKey + QLatin1Char('\t') + m_user.phone;
    phone.enabled = false;
    phone.style = readOnly;
    m_phoneField = new AppTextFormField(std::move(phone), content);
    m_phoneField->setObjectName(QStringLiteral("phone"));
    group(m_phoneCaption, m_phoneField);
    body->addSpacing(40);

    m_save = new AppFilledButton(
        QString(), [this] { save(); }, content);
    m_save->setObjectName(QStringLiteral("saveChanges"));
    m_save->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    body->addWidget(m_save);
    setContentWidth(ContentWidth::ReadableColumn);
    setBody(content);
    setMainButton(m_save);
    pressMainButtonOnEnter(m_nameField);
    // Anchored at the bottom edge: the save button stays in view while the
    // content is taller than the window, unless the user scrolls up.
    auto anchored = std::make_shared<bool>(true);
    QScrollBar *bar = scrollArea()->verticalScrollBar();
    // When the content grows while the view is anchored, it jumps to the new bottom.
    connect(bar, &QScrollBar::rangeChanged, this, [bar, anchored](int, int max) {
        if (*anchored) bar->setValue(max);
    });
    // Any scroll updates the shared flag: it is true only while the view is at the bottom. Both
    // lambdas hold the same shared_ptr, so the flag outlives the constructor.
    connect(bar, &QScrollBar::valueChanged, this, [bar, anchored](int value) { *anchored = value == bar->maximum(); });

    // The initial nullopt data is skipped by the if, so only a real server answer triggers
    // onSaved. Loading and error states are left to the helper's defaults.
    m_listener = ScreenRefExtension::norvListen(this, container, manageProfileNotifierProvider,
                                                NorvListenOptions<std::optional<UpdateProfileResponse>>{
                                                    .whenData = [this](const std::optional<UpdateProfileResponse> &r) {
                                                        if (r) onSaved(r->message, r->data);
                                                    }});
    // Runs last, once every label, field and button it writes to exists.
    retranslate();
}

void ManageProfileScreen::changeEvent(QEvent *event) {
    ScreenFrame::changeEvent(event);
    if (event->type() == QEvent::LocaleChange) retranslate();
}

void ManageProfileScreen::retranslate() {
    const AppLocalizations &texts = AppLocalizations::of(locale());
    m_title->setText(texts.manageProfileScreenAppBarTitle());
    m_changePhoto->setText(texts.manageProfileScreenChangePhotoButtonLabel());
    // The button's size depends on its text, so the layout is told to recompute it.
    m_changePhoto->updateGeometry();
    m_nameCaption->setText(texts.manageProfileScreenFullNameTextFieldLabel());
    m_emailCaption->setText(texts.manageProfileScreenEmailTextFieldLabel());
    m_phoneCaption->setText(texts.manageProfileScreenPhoneNumberTextFieldLabel());
    // Each field's caption is a copy of the caption label's text just set.
    m_nameField->setCaption(m_nameCaption->text());
    m_emailField->setCaption(m_emailCaption->text());
    m_phoneField->setCaption(m_phoneCaption->text());
    m_save->setText(texts.manageProfileScreenSaveChangesButtonLabel());
    m_save->updateGeometry();
}

// The path is kept even if the avatar fails to decode it, so save still sends it.
void ManageProfileScreen::setPickedImage(const QString &path) {
    m_pickedImage = path;
    m_avatar->showFile(path);
}

// Without a navigator, the change-photo button does nothing.
void ManageProfileScreen::openImageSourceSheet() {
    Navigator *navigator = Navigator::of(this);
    if (navigator == nullptr) return;
    // The sheet can outlive the screen; the QPointer keeps its callback from reaching a deleted
    // screen.
    QPointer<ManageProfileScreen> self(this);
    auto *sheet = new ChooseImageSourceBottomSheet(m_container, [self](const QString &path) {
        if (self) self->setPickedImage(path);
    });
    OverlayOptions options;
    options.placement = OverlayOptions::Placement::Bottom;
    (void)navigator->pushOverlay(sheet, options);
}

// The returned task is dropped. The outcome comes back through the listener set up in the
// constructor, which calls onSaved.
void ManageProfileScreen::save() {
    (void)m_container.notifier(manageProfileNotifierProvider).updateProfile(m_pickedImage, m_name);
}

void ManageProfileScreen::onSaved(const QString &message, const User &user) {
    // Storing runs without being awaited; its failure is only logged by storeQuietly.
    storeQuietly(m_container.notifier(sessionNotifierProvider).updateCurrentUser(user));
    SnackBars::showSuccessSnackBar(this, message);
    m_container.read(appRouterProvider)->pop();
}
