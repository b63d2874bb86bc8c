/*
 * A fixed-width white confirmation dialog with rounded corners, shown as a centred overlay page of
 * the Navigator. The constructor builds the title, the message and two text buttons, all with
 * empty texts. retranslate() then fills them from the Texts getters, and fills them again on every
 * locale change. Both buttons end in close(), which closes the overlay page holding the dialog
 * and, for Delete only, then runs onDelete. m_closed makes that happen at most once.
 */
#include "features/profile/presentation/delete_download_dialog.h"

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

constexpr int kDddWidth = 320;
constexpr qreal kDddRadius = 16;

} // namespace

// The name is captured by value and handed unchanged to the localized message each time the texts
// are read.
DeleteDownloadDialog::Texts DeleteDownloadDialog::courseTexts(const QString &courseName) {
    return Texts{
        &AppLocalizations::deleteCourseConfirmationDialogTitle,
        [courseName](const AppLocalizations &l) { return l.deleteCourseConfirmationDialogMessage(courseName); },
        &AppLocalizations::deleteCourseConfirmationDialogCancelButtonLabel,
        &AppLocalizations::deleteCourseConfirmationDialogDeleteButtonLabel,
    };
}

DeleteDownloadDialog::Texts DeleteDownloadDialog::lessonTexts(const QString &lessonTitle) {
    return Texts{
        &AppLocalizations::deleteLessonConfirmationDialogTitle,
        [lessonTitle](const AppLocalizations &l) { return l.deleteLessonConfirmationDialogMessage(lessonTitle); },
        &AppLocalizations::deleteLessonConfirmationDialogCancelButtonLabel,
        &AppLocalizations::deleteLessonConfirmationDialogDeleteButtonLabel,
    };
}

DeleteDownloadDialog::DeleteDownloadDialog(Texts texts, std::function<void()> onDelete, QWidget *parent)
    : QWidget(parent), m_texts(std::move(texts)), m_onDelete(std::move(onDelete)) {
    setFixedWidth(kDddWidth);
    const AppColor &colors = AppTheme::colors();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(0);
    m_title = appText(AppTextStyle::workSans16pxSemibold(), this, {.colour = colors.gray800()});
    m_title->setObjectName(QStringLiteral("title"));
    layout->addWidget(m_title);
    layout->addSpacing(16);
    // The name comes from the server: plain text, wrapped.
    m_message = appText(AppTextStyle::workSans14pxRegular(), this, {.colour = colors.gray700()});
    m_message->setObjectName(QStringLiteral("message"));
    layout->addWidget(m_message);
    layout->addSpacing(24);

    // The stretch comes first, so both buttons sit at the right end of the row, Cancel before
    // Delete.
    auto *actions = new QHBoxLayout;
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(20);
    actions->addStretch(1);
    // Both buttons start with empty texts; retranslate() at the end of the constructor sets them.
    m_cancel = new AppTextButton(
        QString(), [this] { close(false); }, AppTextStyle::workSans14pxRegular().withColor(AppTheme::primary()), this);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_cancel->setPadding(QMargins(8, 8, 8, 8));
    m_delete = new AppTextButton(
        QString(), [this] { close(true); }, AppTextStyle::workSans14pxBold().withColor(colors.error()), this);
    m_delete->setObjectName(QStringLiteral("delete"));
    m_delete->setPadding(QMargins(8, 8, 8, 8));
    actions->addWidget(m_cancel);
    actions->addWidget(m_delete);
    layout->addLayout(actions);
    retranslate();
}

bool DeleteDownloadDialog::open(QWidget *context, Texts texts, std::function<void()> onDelete) {
    Navigator *navigator = Navigator::of(context);
    // The dialog is made without a parent and handed to pushOverlay over a translucent black
    // backdrop. The result of pushOverlay is ignored; true only means a navigator was found.
    if (navigator == nullptr) return false;
    (void)navigator->pushOverlay(new DeleteDownloadDialog(std::move(texts), std::move(onDelete)),
                                 OverlayOptions{OverlayOptions::Placement::Center, QColor(0, 0, 0, 138), true});
    return true;
}

QString DeleteDownloadDialog::title() const { return m_title->text(); }
QString DeleteDownloadDialog::message() const { return m_message->text(); }

void DeleteDownloadDialog::close(bool remove) {
    // A second click while the dialog fades out does nothing.
    if (m_closed) return;
    m_closed = true;
    // Copied first: closing the page destroys this dialog (after its fade).
    const auto onDelete = m_onDelete;
    if (Navigator *navigator = Navigator::of(this)) {
        // Walks up from the dialog to the widget whose parent is the navigator, which is the page
        // holding the overlay. For example, for a dialog inside a wrapper inside the navigator,
        // the loop stops at the wrapper and closes it. With no navigator above, nothing is closed,
        // but onDelete still runs for Delete.
        QWidget *page = this;
        while (page->parentWidget() != nullptr && page->parentWidget() != navigator)
            page = page->parentWidget();
        navigator->closePage(page);
    }
    // Runs from the local copy, after the page was asked to close. Cancel never runs it, and
    // neither does an empty function.
    if (remove && onDelete) onDelete();
}

void DeleteDownloadDialog::retranslate() {
    const AppLocalizations &texts = AppLocalizations::of(locale());
    m_title->setText(m_texts.title(texts));
    m_message->setText(m_texts.message(texts));
    m_cancel->setText(m_texts.cancel(texts));
    // updateGeometry follows each setText because a new text changes the button's size hint, and
    // the row must be laid out again for it.
    m_cancel->updateGeometry();
    m_delete->setText(m_texts.remove(texts));
    m_delete->updateGeometry();
}

void DeleteDownloadDialog::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LocaleChange) retranslate();
}

// Only the rounded shape is filled; the labels and buttons draw on top of it.
void DeleteDownloadDialog::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), kDddRadius, kDddRadius);
    painter.fillPath(box, Qt::white);
}
