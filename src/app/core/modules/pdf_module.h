#pragma once

#include <functional>

#include <QByteArray>

class QPdfDocument;
class QPdfView;
class QWidget;

// A document view made by the PDF module: all pages, fit to the width, with
// the page shown as "3 / 12" over it; Ctrl+wheel and Ctrl+plus/minus zoom,
// Ctrl+0 fits the width again, Page Up/Down, Home and End page through it.
// Owned by its widget.
class PdfPreview {
public:
    virtual QWidget *widget() = 0;
    // Reads `bytes` as the document (kept as long as the view) on a worker
    // thread; `done` once, on a later turn of this thread, with whether it
    // can be shown.
    virtual void load(const QByteArray &bytes, std::function<void(bool shown)> done) = 0;
    virtual QPdfDocument *document() = 0;
    virtual QPdfView *view() = 0;

protected:
    ~PdfPreview() = default;
};

class PdfModule {
public:
    virtual PdfPreview *createPreview(QWidget *parent) = 0;

protected:
    ~PdfModule() = default;
};
