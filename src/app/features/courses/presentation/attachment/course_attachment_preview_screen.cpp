/*
 * Shows a lecture's PDF in a stack of pages: a spinner first, then the PDF module's preview, or a
 * failure page with a text and an optional delete button. The constructor builds the pages. When
 * the module is present, it calls load, which picks a web fetch or the decryption of a stored file
 * and hands the task to deliverAttachmentBytes. That helper turns the outcome into a call of
 * showBytes or showFailure, but only while the screen lives. showBytes passes the bytes to the
 * preview and switches pages in its callback, and m_shown follows each switch so callers can read
 * which page is current.
 */
#include "features/courses/presentation/attachment/course_attachment_preview_screen.h"

#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/api/widgets/loading_widget.h"
#include "core/modules/module_loader.h"
#include "core/providers/api_providers.h"
#include "core/modules/pdf_module.h"
#include "core/services/downloads_folder.h"
#include "core/services/encryption_service.h"
#include "core/utils/logger.h"
#include "core/widgets/accessibility.h"
#include "core/widgets/app_app_bar.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_text.h"
#include "core/widgets/module_missing_view.h"
#include "features/courses/data/attachment_pdf_source.h"
#include "generated/l10n/app_localizations.h"
#include "state/clock_provider.h"
#include "state/container.h"

namespace {

// Runs the load and hands its outcome to the screen only while it exists:
// the bytes, or why there are none.
QCoro::Task<> deliverAttachmentBytes(QPointer<CourseAttachmentPreviewScreen> screen, QCoro::Task<QByteArray> bytes,
                      std::function<void(const QByteArray &)> onBytes,
                      std::function<void(AttachmentError::Kind)> onFailure)
{
    // failure stays empty on success. An AttachmentError keeps its own kind, and any other
    // exception becomes failed, so showFailure always gets a kind it can word.
    QByteArray loaded;
    std::optional<AttachmentError::Kind> failure;
    try {
        loaded = co_await std::move(bytes);
    } catch (const AttachmentError &error) {
        Logger::e(QString::fromUtf8(error.what()));
        failure = error.kind();
    } catch (const std::exception &error) {
        Logger::e(QString::fromUtf8(error.what()));
        failure = AttachmentError::Kind::failed;
    } catch (...) {
        Logger::e(QStringLiteral("the attachment could not be loaded"));
        failure = AttachmentError::Kind::failed;
    }
    // The QPointer turns null once the screen is destroyed during the await; both callbacks
    // capture this, so calling either one then would touch freed widgets.
    if (!screen)
        co_return;
    if (failure)
        onFailure(*failure);
    else
        onBytes(loaded);
}

} // namespace

// m_failure starts with the generic text and m_delete starts hidden; showFailure sets both again
// for each failure.
CourseAttachmentPreviewScreen::CourseAttachmentPreviewScreen(state::Container &container, const QString &url,
                                                             const QString &title, QWidget *parent)
    : ScreenFrame(parent), m_container(container), m_url(url), m_stack(new QStackedWidget),
      m_failureView(new QWidget),
      m_failure(appText(AppTextStyle::workSans14pxRegular(), nullptr, {.alignment = Qt::AlignCenter})),
      m_delete(new AppOutlinedButton(QString()))
{
    setObjectName(QStringLiteral("courseAttachmentPreviewScreen"));
    QLabel *heading = appText(AppTextStyle::workSans16pxSemibold(), nullptr, {.wordWrap = false});
    heading->setText(title);
    setAppBar(new AppAppBar(container, heading, true));

    const AppLocalizations &texts = AppLocalizations::of(locale());
    m_failure->setObjectName(QStringLiteral("pdfFailure"));
    m_failure->setText(texts.courseAttachmentPreviewScreenFailedToLoadLabel());
    m_delete->setObjectName(QStringLiteral("pdfDeleteDownloadButton"));
    m_delete->setText(texts.videoPlayerScreenDeleteDownloadButtonLabel());
    m_delete->hide();
    auto *failureColumn = new QVBoxLayout(m_failureView);
    failureColumn->setContentsMargins(16, 16, 16, 16);
    failureColumn->setSpacing(16);
    failureColumn->addStretch(1);
    failureColumn->addWidget(m_failure);
    failureColumn->addWidget(m_delete, 0, Qt::AlignHCenter);
    failureColumn->addStretch(1);
    // The spinner is added first, so it is the current page until a later call switches the stack
    // to another page.
    m_stack->addWidget(new LoadingWidget);
    m_stack->addWidget(m_failureView);
    setBody(m_stack, {.side = 0, .top = 0, .bottom = 0}, Scrolling::None);

    PdfModule *pdf = container.read(appModulesProvider)->pdf();
    // Without the module the screen shows the module-missing page, keeps m_preview null and never
    // calls load, so nothing is fetched or decrypted.
    if (pdf == nullptr) {
        m_shown = Shown::moduleMissing;
        auto *missing = new ModuleMissingView;
        m_stack->addWidget(missing);
        m_stack->setCurrentWidget(missing);
        return;
    }
    m_preview = pdf->createPreview(nullptr);
    // The pages are a document named by the attachment's title.
    Accessibility::setRole(m_preview->widget(), QAccessible::Document);
    m_preview->widget()->setAccessibleName(title);
    m_stack->addWidget(m_preview->widget());
    load(container, url);
}

CourseAttachmentPreviewScreen::~CourseAttachmentPreviewScreen() = default;

QPdfDocument *CourseAttachmentPreviewScreen::document() const
{
    // Null whenever the module was missing, because m_preview is only set after the module check.
    return m_preview != nullptr ? m_preview->document() : nullptr;
}

QPdfView *CourseAttachmentPreviewScreen::view() const
{
    return m_preview != nullptr ? m_preview->view() : nullptr;
}

void CourseAttachmentPreviewScreen::load(state::Container &container, const QString &url)
{
    // The limits bind both sources: fetch gets them whole with the clock, while decryptStored gets
    // only maxBytes.
    const AttachmentLimits limits = container.read(attachmentLimitsProvider);
    // Anything that is not a web address is handed to decryptStored as the name of a stored,
    // encrypted download.
    QCoro::Task<QByteArray> bytes =
        AttachmentPdfSource::isWebAddress(url)
            ? AttachmentPdfSource::fetch(url, limits, container.read(state::clockProvider), this)
            : AttachmentPdfSource::decryptStored(container.read(encryptionServiceProvider),
                                                 container.read(downloadsFolderProvider), url, limits.maxBytes);
    // The returned task is not awaited. It runs on its own and reports through the two lambdas,
    // which it calls only while the QPointer made from this is alive.
    deliverAttachmentBytes(
        this, std::move(bytes), [this](const QByteArray &loaded) { showBytes(loaded); },
        [this](AttachmentError::Kind kind) { showFailure(kind); });
}

void CourseAttachmentPreviewScreen::showBytes(const QByteArray &bytes)
{
    // The preview calls back later, so the callback holds a QPointer and not a bare this.
    const QPointer<CourseAttachmentPreviewScreen> self(this);
    m_preview->load(bytes, [self](bool shown) {
        if (!self)
            return;
        // A false result means the preview could not show these bytes; it gets the same failed
        // page as a broken load.
        if (!shown) {
            self->showFailure(AttachmentError::Kind::failed);
            return;
        }
        self->m_shown = Shown::document;
        QWidget *view = self->m_preview->widget();
        self->m_stack->setCurrentWidget(view);
        // Its keys work without a click into it, now and when the screen
        // is back on top.
        self->setFirstField(view);
        if (self->isVisible())
            view->setFocus(Qt::OtherFocusReason);
    });
}

// Each kind sets m_shown and the text together, so shown() always names the text on screen.
void CourseAttachmentPreviewScreen::showFailure(AttachmentError::Kind kind)
{
    const AppLocalizations &texts = AppLocalizations::of(locale());
    switch (kind) {
    case AttachmentError::Kind::tooLarge:
        m_shown = Shown::tooLarge;
        m_failure->setText(texts.courseAttachmentPreviewScreenTooLargeLabel());
        break;
    case AttachmentError::Kind::tooSlow:
        m_shown = Shown::tooSlow;
        m_failure->setText(texts.courseAttachmentPreviewScreenTooSlowLabel());
        break;
    case AttachmentError::Kind::failed:
        m_shown = Shown::failed;
        m_failure->setText(texts.courseAttachmentPreviewScreenFailedToLoadLabel());
        break;
    }
    // A stored lesson file that cannot be read can go, as a damaged video can.
    const std::optional<ListedDownload> listed =
        AttachmentPdfSource::isWebAddress(m_url) ? std::nullopt : listedDownloadAt(m_container, m_url);
    // The button only shows for a stored file that listedDownloadAt still finds; a web address
    // never offers it.
    m_delete->setVisible(listed.has_value());
    if (listed) {
        const ListedDownload download = *listed;
        // The download found now is copied into the handler, and the returned task is discarded,
        // so the press starts the deletion without waiting for it.
        m_delete->setOnPressed([this, download] { (void)deleteUnreadable(download); });
    }
    m_stack->setCurrentWidget(m_failureView);
}

// Takes the download by value so it stays valid across the await.
QCoro::Task<> CourseAttachmentPreviewScreen::deleteUnreadable(ListedDownload download)
{
    const QPointer<CourseAttachmentPreviewScreen> self(this);
    // Disabled while deleting, so a second press cannot start another deletion of the same entry.
    m_delete->setEnabled(false);
    QCoro::Task<bool> deleting = deleteListedDownload(&m_container, download);
    co_await std::move(deleting);
    if (!self)
        co_return;
    // Re-enabled whatever the outcome; the boolean result is not read, and visibility rests on a
    // fresh lookup instead.
    m_delete->setEnabled(true);
    // Gone from the list: nothing left to delete.
    m_delete->setVisible(listedDownloadAt(m_container, m_url).has_value());
}
