/*
 * Shows a lecture's PDF with Qt's own QPdfDocument and QPdfView, in a stack of a spinner, the view
 * and a failure label. The constructor wires the document's status signal and starts load, which
 * fetches a web address or decrypts a stored file and hands the task to deliverAttachmentBytes.
 * That helper calls showBytes or showFailure only while the screen lives. showBytes puts the bytes
 * in a buffer for the document, and the view or the failure label shows once the document reports
 * Ready or Error.
 */
#include "features/courses/presentation/course_attachment_preview_screen.h"

#include <QBuffer>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfView>
#include <QPointer>
#include <QStackedWidget>

#include "core/api/widgets/loading_widget.h"
#include "core/services/downloads_folder.h"
#include "core/services/encryption_service.h"
#include "core/utils/logger.h"
#include "core/widgets/app_app_bar.h"
#include "core/widgets/app_text.h"
#include "features/courses/data/attachment_pdf_source.h"
#include "state/container.h"

namespace {

// Runs the load and hands its outcome to the screen only while it exists.
QCoro::Task<> deliverAttachmentBytes(QPointer<CourseAttachmentPreviewScreen> screen, QCoro::Task<QByteArray> bytes,
                      std::function<void(const QByteArray &)> onBytes, std::function<void()> onFailure)
{
    QByteArray loaded;
    // ok is set only after the await returns, so any exception, of whatever type, leaves it false
    // and leads to the failure page.
    bool ok = false;
    try {
        loaded = co_await std::move(bytes);
        ok = true;
    } catch (const std::exception &error) {
        Logger::e(QString::fromUtf8(error.what()));
    } catch (...) {
        Logger::e(QStringLiteral("the attachment could not be loaded"));
    }
    if (!screen)
        co_return;
    if (ok)
        onBytes(loaded);
    else
        onFailure();
}

} // namespace

CourseAttachmentPreviewScreen::CourseAttachmentPreviewScreen(state::Container &container, const QString &url,
                                                             const QString &title, QWidget *parent)
    : ScreenFrame(parent), m_stack(new QStackedWidget),
      m_failure(appText(AppTextStyle::workSans14pxRegular(), nullptr, {.alignment = Qt::AlignCenter})),
      m_document(new QPdfDocument(this)), m_view(new QPdfView(nullptr))
{
    setObjectName(QStringLiteral("courseAttachmentPreviewScreen"));
    QLabel *heading = appText(AppTextStyle::workSans16pxSemibold(), nullptr, {.wordWrap = false});
    heading->setText(title);
    setAppBar(new AppAppBar(container, heading, true));

    m_failure->setObjectName(QStringLiteral("pdfFailure"));
    m_failure->setText(QStringLiteral("Failed to load PDF."));
    m_view->setObjectName(QStringLiteral("pdfView"));
    // All pages scroll in one column, each fitted to the view's width.
    m_view->setPageMode(QPdfView::PageMode::MultiPage);
    m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    m_view->setDocument(m_document);
    // The spinner is added first, so it stays current until a status settles.
    m_stack->addWidget(new LoadingWidget);
    m_stack->addWidget(m_view);
    m_stack->addWidget(m_failure);
    setBody(m_stack, {.side = 0, .top = 0, .bottom = 0}, Scrolling::None);

    // Covers a status that settles after load returns; showBytes checks the same two statuses
    // straight after load for one that has already settled.
    connect(m_document, &QPdfDocument::statusChanged, this, [this](QPdfDocument::Status status) {
        if (status == QPdfDocument::Status::Ready) {
            m_shown = Shown::document;
            m_stack->setCurrentWidget(m_view);
        } else if (status == QPdfDocument::Status::Error) {
            showFailure();
        }
    });
    load(container, url);
}

CourseAttachmentPreviewScreen::~CourseAttachmentPreviewScreen()
{
    // The view lets go of the document before the bytes under it go.
    m_view->setDocument(nullptr);
    // The document and m_buffer are both children of the screen and are deleted only after this
    // body runs, so the close happens while the buffer still exists.
    m_document->close();
}

void CourseAttachmentPreviewScreen::load(state::Container &container, const QString &url)
{
    QCoro::Task<QByteArray> bytes =
        AttachmentPdfSource::isWebAddress(url)
            ? AttachmentPdfSource::fetch(url)
            : AttachmentPdfSource::decryptStored(container.read(encryptionServiceProvider),
                                                 container.read(downloadsFolderProvider), url);
    deliverAttachmentBytes(
        this, std::move(bytes), [this](const QByteArray &loaded) { showBytes(loaded); }, [this] { showFailure(); });
}

void CourseAttachmentPreviewScreen::showBytes(const QByteArray &bytes)
{
    // The buffer is a child of the screen, so it lives on after this call while the document reads
    // from it.
    m_buffer = new QBuffer(this);
    m_buffer->setData(bytes);
    m_buffer->open(QIODevice::ReadOnly);
    m_document->load(m_buffer);
    if (m_document->status() == QPdfDocument::Status::Ready) {
        m_shown = Shown::document;
        m_stack->setCurrentWidget(m_view);
    } else if (m_document->status() == QPdfDocument::Status::Error) {
        showFailure();
    }
}

// One page and one fixed text serve every failure: fetching, decrypting or a document the viewer
// rejects.
void CourseAttachmentPreviewScreen::showFailure()
{
    m_shown = Shown::failed;
    m_stack->setCurrentWidget(m_failure);
}
