#pragma once

#include <QByteArray>
#include <QString>

#include "core/widgets/screen_frame.h"

namespace state {
class Container;
}
class PdfPreview;
class QLabel;
class QPdfDocument;
class QPdfView;
class QStackedWidget;

// A lecture's PDF, from its web address or from the stored, encrypted file
// of a download. A spinner shows while the bytes come; any failure, also a
// document the viewer cannot read, shows "Failed to load PDF.". The viewer is
// the PDF module's, loaded with the first preview; without the module the
// screen says so and fetches nothing.
class CourseAttachmentPreviewScreen final : public ScreenFrame {
    Q_OBJECT

public:
    enum class Shown { loading, document, failed, moduleMissing };

    CourseAttachmentPreviewScreen(state::Container &container, const QString &url, const QString &title,
                                  QWidget *parent = nullptr);
    ~CourseAttachmentPreviewScreen() override;

    Shown shown() const { return m_shown; }
    // Null without the PDF module.
    QPdfDocument *document() const;
    QPdfView *view() const;

private:
    void load(state::Container &container, const QString &url);
    void showBytes(const QByteArray &bytes);
    void showFailure();

    Shown m_shown = Shown::loading;
    QStackedWidget *m_stack;
    QLabel *m_failure;
    PdfPreview *m_preview = nullptr;
};
