// The PDF module: the attachment preview's document view.

#include <QBuffer>
#include <QPdfDocument>
#include <QPdfView>

#include "core/modules/module_entry.h"
#include "core/modules/pdf_module.h"

namespace {

class PdfPreviewView final : public QPdfView, public PdfPreview {
public:
    explicit PdfPreviewView(QWidget *parent) : QPdfView(parent), m_document(new QPdfDocument(this)) {
        setObjectName(QStringLiteral("pdfView"));
        setPageMode(QPdfView::PageMode::MultiPage);
        setZoomMode(QPdfView::ZoomMode::FitToWidth);
        setDocument(m_document);
        connect(m_document, &QPdfDocument::statusChanged, this, [this](QPdfDocument::Status status) {
            if (status == QPdfDocument::Status::Ready) finish(true);
            else if (status == QPdfDocument::Status::Error) finish(false);
        });
    }
    // The view lets go of the document before the bytes under it go.
    ~PdfPreviewView() override {
        setDocument(nullptr);
        m_document->close();
    }

    QWidget *widget() override { return this; }
    QPdfDocument *document() override { return m_document; }
    QPdfView *view() override { return this; }

    void load(const QByteArray &bytes, std::function<void(bool)> done) override {
        m_done = std::move(done);
        m_buffer = new QBuffer(this);
        m_buffer->setData(bytes);
        m_buffer->open(QIODevice::ReadOnly);
        m_document->load(m_buffer);
        if (m_document->status() == QPdfDocument::Status::Ready) finish(true);
        else if (m_document->status() == QPdfDocument::Status::Error) finish(false);
    }

private:
    void finish(bool shown) {
        if (auto done = std::exchange(m_done, {})) done(shown);
    }

    QPdfDocument *m_document;
    QBuffer *m_buffer = nullptr;
    std::function<void(bool)> m_done;
};

class AppPdfModule final : public PdfModule {
public:
    PdfPreview *createPreview(QWidget *parent) override { return new PdfPreviewView(parent); }
};

} // namespace

NORVELANTA_MODULE_ENTRY ModuleOffer norvelanta_pdf_module(int loaderVersion) {
    static AppPdfModule module;
    return offerModule<PdfModule>(loaderVersion, module);
}
