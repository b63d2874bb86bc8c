/*
 * A fixed-width, rounded white card with a title, a message and cancel and logout buttons, which
 * open shows as a centred overlay above the nearest Navigator. Either button calls close. close
 * closes the overlay page only once and runs the logout callback only for the logout button. All
 * texts are set in retranslate, which runs at construction and on every locale change.
 */
#include "features/profile/presentation/logout_dialog.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "core/design_system/app_text_style.h"
#include "core/design_system/app_theme.h"
#include "core/routes/navigator.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_text.h"
#include "generated/l10n/app_localizations.h"

namespace {

constexpr int kWidth = 320;
constexpr qreal kDialogRadius = 16;

QLabel *dialogText(const TextStyle &style, const QColor &colour, QWidget *parent) {
    return appText(style, parent, {.colour = colour});
}

} // namespace

LogoutDialog::LogoutDialog(std::function<void()> onLogout, QWidget *parent)
    : QWidget(parent), m_onLogout(std::move(onLogout)) {
    // The width is fixed at 320; the height follows from the wrapped texts and the buttons.
    setFixedWidth(kWidth);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(0);
    m_title = dialogText(AppTextStyle::workSans16pxSemibold(), AppTheme::colors().gray800(), this);
    m_title->setObjectName(QStringLiteral("title"));
    layout->addWidget(m_title);
    layout->addSpacing(16);
    m_message = dialogText(AppTextStyle::workSans14pxRegular(), AppTheme::colors().gray700(), this);
    m_message->setObjectName(QStringLiteral("message"));
    layout->addWidget(m_message);
    layout->addSpacing(24);

    auto *actions = new QHBoxLayout;
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(20);
    actions->addStretch(1);
    m_cancel = new AppTextButton(
        QString(), [this] { close(false); }, AppTextStyle::workSans14pxRegular().withColor(AppTheme::primary()), this);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_cancel->setPadding(QMargins(8, 8, 8, 8));
    m_logout = new AppTextButton(
        QString(), [this] { close(true); }, AppTextStyle::workSans14pxBold().withColor(AppTheme::primary()), this);
    m_logout->setObjectName(QStringLiteral("logout"));
    m_logout->setPadding(QMargins(8, 8, 8, 8));
    actions->addWidget(m_cancel);
    actions->addWidget(m_logout);
    layout->addLayout(actions);
    retranslate();
}

// Returns false and shows nothing when the context has no Navigator. Otherwise the dialog is
// pushed without a parent, as a centred overlay.
bool LogoutDialog::open(QWidget *context, std::function<void()> onLogout) {
    Navigator *navigator = Navigator::of(context);
    if (navigator == nullptr) return false;
    (void)navigator->pushOverlay(new LogoutDialog(std::move(onLogout)),
                                 OverlayOptions{OverlayOptions::Placement::Center, QColor(0, 0, 0, 138), true});
    return true;
}

void LogoutDialog::close(bool logout) {
    // A second click while the dialog fades out does nothing.
    if (m_closed) return;
    m_closed = true;
    // Copied first: closing the page destroys this dialog (after its fade).
    const auto onLogout = m_onLogout;
    if (Navigator *navigator = Navigator::of(this)) {
        // Its own page, wherever it is in the stack.
        QWidget *page = this;
        // Walks up to the ancestor that is a direct child of the navigator. For a dialog wrapped
        // in one page widget, that wrapper is the page that gets closed.
        while (page->parentWidget() != nullptr && page->parentWidget() != navigator)
            page = page->parentWidget();
        navigator->closePage(page);
    }
    // The call uses the copy made above and happens after the page is closed. Cancel, or an empty
    // callback, runs nothing.
    if (logout && onLogout) onLogout();
}

void LogoutDialog::retranslate() {
    const AppLocalizations &texts = AppLocalizations::of(locale());
    m_title->setText(texts.logoutConfirmationDialogTitle());
    m_message->setText(texts.logoutConfirmationDialogMessage());
    m_cancel->setText(texts.logoutConfirmationDialogCancelButtonLabel());
    // A new label changes a button's size hint, so the layout has to ask again.
    m_cancel->updateGeometry();
    m_logout->setText(texts.logoutConfirmationDialogLogoutButtonLabel());
    m_logout->updateGeometry();
}

void LogoutDialog::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LocaleChange) retranslate();
}

void LogoutDialog::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), kDialogRadius, kDialogRadius);
    // Only the rounded shape is filled, with no border.
    painter.fillPath(box, Qt::white);
}
