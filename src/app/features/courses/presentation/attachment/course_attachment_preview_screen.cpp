#include "features/courses/presentation/attachment/course_attachment_preview_screen.h"

#include <QLabel>
#include <QPointer>
#include <QStackedWidget>

#include "core/api/widgets/loading_widget.h"
#include "core/modules/module_loader.h"
#include "core/providers/api_providers.h"
#include "core/modules/pdf_module.h"
#include "core/services/downloads_folder.h"
#include "core/services/encryption_service.h"
#include "core/utils/logger.h"
#include "core/widgets/app_app_bar.h"
#include "core/widgets/app_text.h"
#include "core/widgets/module_missing_view.h"
#include "features/courses/data/attachment_pdf_source.h"
#include "state/container.h"

namespace {

// Runs the load and hands its outcome to the screen only while it exists.
QCoro::Task<> deliverAttachmentBytes(QPointer<CourseAttachmentPreviewScreen> screen, QCoro::Task<QByteArray> bytes,
                      std::function<void(const QByteArray &)> onBytes, std::function<void()> onFailure)
{
    QByteArray loaded;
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
      m_failure(appText(AppTextStyle::workSans14pxRegular(), nullptr, {.alignment = Qt::AlignCenter}))
{
    setObjectName(QStringLiteral("courseAttachmentPreviewScreen"));
    QLabel *heading = appText(AppTextStyle::workSans16pxSemibold(), nullptr, {.wordWrap = false});
    heading->setText(title);
    setAppBar(new AppAppBar(container, heading, true));

    m_failure->setObjectName(QStringLiteral("pdfFailure"));
    m_failure->setText(QStringLiteral("Failed to load PDF."));
    m_stack->addWidget(new LoadingWidget);
    m_stack->addWidget(m_failure);
    setBody(m_stack, {.side = 0, .top = 0, .bottom = 0}, Scrolling::None);

    PdfModule *pdf = container.read(appModulesProvider)->pdf();
    if (pdf == nullptr) {
        m_shown = Shown::moduleMissing;
        auto *missing = new ModuleMissingView;
        m_stack->addWidget(missing);
        m_stack->setCurrentWidget(missing);
        return;
    }
    m_preview = pdf->createPreview(nullptr);
    m_stack->addWidget(m_preview->widget());
    load(container, url);
}

CourseAttachmentPreviewScreen::~CourseAttachmentPreviewScreen() = default;

QPdfDocument *CourseAttachmentPreviewScreen::document() const
{
    return m_preview != nullptr ? m_preview->document() : nullptr;
}

QPdfView *CourseAttachmentPreviewScreen::view() const
{
    return m_preview != nullptr ? m_preview->view() : nullptr;
}

void CourseAttachmentPreviewScreen::load(state::Container &container, const QString &url)
{
    QCoro::Task<QByteArray> bytes =
        AttachmentPdfSource::isWebAddress(url)
            ? AttachmentPdfSource::fetch(url, container.read(httpClientSettingsProvider).receiveTimeout, this)
            : AttachmentPdfSource::decryptStored(container.read(encryptionServiceProvider),
                                                 container.read(downloadsFolderProvider), url);
    deliverAttachmentBytes(
        this, std::move(bytes), [this](const QByteArray &loaded) { showBytes(loaded); }, [this] { showFailure(); });
}

void CourseAttachmentPreviewScreen::showBytes(const QByteArray &bytes)
{
    const QPointer<CourseAttachmentPreviewScreen> self(this);
    m_preview->load(bytes, [self](bool shown) {
        if (!self)
            return;
        if (!shown) {
            self->showFailure();
            return;
        }
        self->m_shown = Shown::document;
        self->m_stack->setCurrentWidget(self->m_preview->widget());
    });
}

void CourseAttachmentPreviewScreen::showFailure()
{
    m_shown = Shown::failed;
    m_stack->setCurrentWidget(m_failure);
}
