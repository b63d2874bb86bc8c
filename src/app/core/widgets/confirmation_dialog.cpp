/*
 * Builds a fixed-width white dialog with a title, a message and a Cancel and confirm row, and
 * opens it as a centred overlay on the nearest navigator. Its texts are functions of the
 * localisations, read by retranslate at construction and on each locale change. Both buttons and
 * Enter go through close, which acts at most once. It closes the dialog's page, then runs the
 * callback only when confirmed.
 */
#include "core/widgets/confirmation_dialog.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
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

constexpr int kDialogWidth = 320;
constexpr qreal kDialogRadius = 16;

} // namespace

ConfirmationDialog::ConfirmationDialog(Texts texts, QColor confirmColour, std::function<void()> onConfirm,
                                       QWidget *parent)
    : QWidget(parent), m_texts(std::move(texts)), m_onConfirm(std::move(onConfirm)) {
    setFixedWidth(kDialogWidth);
    const AppColor &colors = AppTheme::colors();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(0);
    m_title = appText(AppTextStyle::workSans16pxSemibold(), this, {.colour = colors.gray800()});
    m_title->setObjectName(QStringLiteral("title"));
    layout->addWidget(m_title);
    layout->addSpacing(16);
    // Names in it come from the server: plain text, wrapped.
    m_message = appText(AppTextStyle::workSans14pxRegular(), this, {.colour = colors.gray700()});
    m_message->setObjectName(QStringLiteral("message"));
    layout->addWidget(m_message);
    layout->addSpacing(24);

    auto *actions = new QHBoxLayout;
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(20);
    actions->addStretch(1);
    // The buttons start with empty text; retranslate at the end of the constructor fills them in.
    m_cancel = new AppTextButton(
        QString(), [this] { close(false); }, AppTextStyle::workSans14pxRegular().withColor(AppTheme::primary()), this);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_cancel->setPadding(QMargins(8, 8, 8, 8));
    m_confirm = new AppTextButton(
        QString(), [this] { close(true); }, AppTextStyle::workSans14pxBold().withColor(confirmColour), this);
    m_confirm->setObjectName(QStringLiteral("confirm"));
    m_confirm->setPadding(QMargins(8, 8, 8, 8));
    actions->addWidget(m_cancel);
    actions->addWidget(m_confirm);
    layout->addLayout(actions);
    retranslate();
}

bool ConfirmationDialog::open(QWidget *context, Texts texts, QColor confirmColour, std::function<void()> onConfirm) {
    Navigator *navigator = Navigator::of(context);
    // Without a navigator nothing is created, and false tells the caller.
    if (navigator == nullptr) return false;
    (void)navigator->pushOverlay(new ConfirmationDialog(std::move(texts), confirmColour, std::move(onConfirm)),
                                 OverlayOptions{OverlayOptions::Placement::Center, QColor(0, 0, 0, 138), true});
    return true;
}

QString ConfirmationDialog::title() const { return m_title->text(); }
QString ConfirmationDialog::message() const { return m_message->text(); }

void ConfirmationDialog::close(bool confirmed) {
    // A second click while the dialog fades out does nothing.
    if (m_closed) return;
    m_closed = true;
    // Copied first: closing the page destroys this dialog (after its fade).
    const auto onConfirm = m_onConfirm;
    // Even with no navigator, the callback still runs when confirmed.
    if (Navigator *navigator = Navigator::of(this)) {
        // Its own page, wherever it is in the stack.
        QWidget *page = this;
        // Climbs until the parent is the navigator, so a widget wrapping the dialog is what gets
        // closed. If there is no such ancestor, the top-level widget is passed.
        while (page->parentWidget() != nullptr && page->parentWidget() != navigator)
            page = page->parentWidget();
        navigator->closePage(page);
    }
    // Runs from the local copy, so it reads no member of the dialog.
    if (confirmed && onConfirm) onConfirm();
}

void ConfirmationDialog::retranslate() {
    const AppLocalizations &texts = AppLocalizations::of(locale());
    m_title->setText(m_texts.title(texts));
    m_message->setText(m_texts.message(texts));
    m_cancel->setText(m_texts.cancel(texts));
    // New text changes the button's size hint, and updateGeometry makes the row lay it out again.
    m_cancel->updateGeometry();
    m_confirm->setText(m_texts.confirm(texts));
    m_confirm->updateGeometry();
}

void ConfirmationDialog::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LocaleChange) retranslate();
}

void ConfirmationDialog::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), kDialogRadius, kDialogRadius);
    // Only the rounded shape is filled; the corners outside the radius are left unpainted.
    painter.fillPath(box, Qt::white);
}

void ConfirmationDialog::keyPressEvent(QKeyEvent *event) {
    // The keypad flag is masked off, so keypad Enter counts, while any other modifier, such as
    // Shift, passes the key on.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        close(true);
        return;
    }
    QWidget::keyPressEvent(event);
}
