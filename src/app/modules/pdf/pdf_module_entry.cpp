// The PDF module: the attachment preview's document view, with the desktop's
// zoom (Ctrl+wheel, Ctrl+plus/minus, Ctrl+0 back to the width), paging keys
// and the page number. A document is read on a worker: a large or damaged
// one keeps the reader busy for seconds.

#include <algorithm>
#include <cmath>
#include <memory>

#include <QBuffer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfView>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QThread>
#include <QWheelEvent>

#include "core/modules/module_entry.h"
#include "core/modules/pdf_module.h"
#include "core/utils/on_worker.h"

namespace {

// Each zoom step, in or out, by Ctrl+wheel or Ctrl+plus/minus.
constexpr qreal kZoomStep = 1.25;
constexpr qreal kZoomMin = 0.25;
constexpr qreal kZoomMax = 8.0;

// Read on a worker thread, then handed to `home`, where it is shown. The
// bytes go with the document, which they must outlive.
QCoro::Task<std::unique_ptr<QPdfDocument>> readDocumentOnWorker(QByteArray bytes, QThread *home) {
    return onWorker([bytes = std::move(bytes), home]() mutable {
        auto document = std::make_unique<QPdfDocument>();
        auto *buffer = new QBuffer(document.get());
        buffer->setData(std::exchange(bytes, {}));
        buffer->open(QIODevice::ReadOnly);
        document->load(buffer);
        document->moveToThread(home);
        return document;
    });
}

class PdfPreviewView final : public QPdfView, public PdfPreview {
public:
    explicit PdfPreviewView(QWidget *parent)
        : QPdfView(parent), m_document(new QPdfDocument(this)), m_pageNumber(new QLabel(this)) {
        setObjectName(QStringLiteral("pdfView"));
        // The keys work once the page shows, without a click into it.
        setFocusPolicy(Qt::StrongFocus);
        setPageMode(QPdfView::PageMode::MultiPage);
        setZoomMode(QPdfView::ZoomMode::FitToWidth);
        setDocument(m_document);

        // "3 / 12" over the bottom of the view, Western digits in both languages.
        m_pageNumber->setObjectName(QStringLiteral("pdfPageNumber"));
        m_pageNumber->setTextFormat(Qt::PlainText);
        m_pageNumber->setAttribute(Qt::WA_TransparentForMouseEvents);
        // "3 / 12" reads so in Arabic too.
        m_pageNumber->setLayoutDirection(Qt::LeftToRight);
        m_pageNumber->setStyleSheet(QStringLiteral(
            "QLabel { color: white; background: rgba(0, 0, 0, 150); border-radius: 12px; padding: 4px 12px; }"));
        m_pageNumber->hide();
        connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { updatePageNumber(); });
        connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { updatePageNumber(); });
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
        (void)readAndShow(bytes);
    }

protected:
    void wheelEvent(QWheelEvent *event) override {
        if (!event->modifiers().testFlag(Qt::ControlModifier)) {
            QPdfView::wheelEvent(event);
            return;
        }
        // Whole notches; a touchpad's small steps add up to one.
        m_wheel += event->angleDelta().y();
        const int notches = m_wheel / QWheelEvent::DefaultDeltasPerStep;
        m_wheel -= notches * QWheelEvent::DefaultDeltasPerStep;
        if (notches != 0) zoomBy(std::pow(kZoomStep, notches));
        event->accept();
    }

    void keyPressEvent(QKeyEvent *event) override {
        const bool control = event->modifiers().testFlag(Qt::ControlModifier);
        // Where '+' is Shift+'=' (a US layout) Ctrl+= and Ctrl+Shift+= zoom in
        // too; QKeySequence::ZoomIn alone wants Ctrl and '+' without Shift.
        const bool plus = event->key() == Qt::Key_Plus || event->key() == Qt::Key_Equal;
        if (event->matches(QKeySequence::ZoomIn) || (control && plus)) {
            zoomBy(kZoomStep);
        } else if (event->matches(QKeySequence::ZoomOut)) {
            zoomBy(1 / kZoomStep);
        } else if (control && event->key() == Qt::Key_0) {
            setZoomMode(QPdfView::ZoomMode::FitToWidth);
        } else if (event->key() == Qt::Key_Home && !control) {
            verticalScrollBar()->setValue(verticalScrollBar()->minimum());
        } else if (event->key() == Qt::Key_End && !control) {
            verticalScrollBar()->setValue(verticalScrollBar()->maximum());
        } else {
            QPdfView::keyPressEvent(event);
            return;
        }
        event->accept();
    }

    void resizeEvent(QResizeEvent *event) override {
        QPdfView::resizeEvent(event);
        updatePageNumber();
    }

private:
    QCoro::Task<> readAndShow(QByteArray bytes) {
        const QPointer<PdfPreviewView> self(this);
        QCoro::Task<std::unique_ptr<QPdfDocument>> reading = readDocumentOnWorker(std::move(bytes), thread());
        std::unique_ptr<QPdfDocument> document;
        try {
            document = co_await std::move(reading);
        } catch (...) {
            // Out of memory for the reader's tables, say: not shown.
        }
        // Gone meanwhile: the document goes with this frame, on this thread.
        if (!self) co_return;
        if (!document) {
            QMetaObject::invokeMethod(this, [this] { finish(false); }, Qt::QueuedConnection);
            co_return;
        }
        // Kept by the view from now on; shown on a later turn, never inside
        // load() even when the worker was done before it was awaited.
        QPdfDocument *read = document.release();
        read->setParent(this);
        QMetaObject::invokeMethod(this, [this, read] { adopt(read); }, Qt::QueuedConnection);
    }

    void adopt(QPdfDocument *read) {
        const bool ready = read->status() == QPdfDocument::Status::Ready;
        QPdfDocument *former = std::exchange(m_document, read);
        setDocument(m_document);
        delete former;
        finish(ready);
    }

    void finish(bool shown) {
        if (shown) updatePageNumber();
        if (auto done = std::exchange(m_done, {})) done(shown);
    }

    // Points to pixels, as the view lays its pages out.
    static qreal screenResolution() {
        const QScreen *screen = QGuiApplication::primaryScreen();
        return screen != nullptr ? screen->logicalDotsPerInch() / 72.0 : 96.0 / 72.0;
    }

    // The zoom the pages show at now, also while they fit the width.
    qreal shownZoom() const {
        if (zoomMode() == QPdfView::ZoomMode::Custom || m_document->pageCount() == 0) return zoomFactor();
        const QSizeF first = m_document->pagePointSize(0) * screenResolution();
        const int room = viewport()->width() - documentMargins().left() - documentMargins().right();
        return first.width() > 0 ? room / first.width() : 1.0;
    }

    void zoomBy(qreal factor) {
        const qreal zoom = std::clamp(shownZoom() * factor, kZoomMin, kZoomMax);
        setZoomMode(QPdfView::ZoomMode::Custom);
        setZoomFactor(zoom);
    }

    // The pages' heights as the view lays them out, at the zoom shown.
    int pageHeight(int page) const {
        const QSize size = (m_document->pagePointSize(page) * screenResolution()).toSize();
        if (zoomMode() == QPdfView::ZoomMode::Custom) return QSizeF(size * zoomFactor()).toSize().height();
        const int room = viewport()->width() - documentMargins().left() - documentMargins().right();
        return size.width() > 0 ? (size * (qreal(room) / size.width())).height() : size.height();
    }

    // The page under a line that slides from the view's top (scrolled to the
    // start) to its bottom (scrolled to the end): the first page first, the
    // last one last, whatever their heights.
    int shownPage() const {
        const QScrollBar *bar = verticalScrollBar();
        const qreal along = bar->maximum() > 0 ? qreal(bar->value()) / bar->maximum() : 0;
        const int line = bar->value() + int(along * (viewport()->height() - 1));
        int bottom = documentMargins().top();
        for (int page = 0; page < m_document->pageCount(); ++page) {
            bottom += pageHeight(page) + pageSpacing();
            if (line < bottom) return page;
        }
        return m_document->pageCount() - 1;
    }

    void updatePageNumber() {
        const int pages = m_document->status() == QPdfDocument::Status::Ready ? m_document->pageCount() : 0;
        m_pageNumber->setVisible(pages > 0);
        if (pages == 0) return;
        m_pageNumber->setText(QStringLiteral("%1 / %2").arg(shownPage() + 1).arg(pages));
        m_pageNumber->adjustSize();
        const QRect area = viewport()->geometry();
        m_pageNumber->move(area.center().x() - m_pageNumber->width() / 2,
                           area.bottom() - m_pageNumber->height() - 12);
        m_pageNumber->raise();
    }

    QPdfDocument *m_document;
    QLabel *m_pageNumber;
    std::function<void(bool)> m_done;
    int m_wheel = 0;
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
