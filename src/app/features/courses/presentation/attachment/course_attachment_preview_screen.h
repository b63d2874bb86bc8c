#pragma once

#include <QByteArray>
#include <QString>

#include <QCoroTask>

#include "core/widgets/screen_frame.h"
#include "features/courses/data/attachment_pdf_source.h"
#include "features/courses/presentation/widgets/listed_download.h"

namespace state {
class Container;
}
class AppOutlinedButton;
class PdfPreview;
class QLabel;
class QPdfDocument;
class QPdfView;
class QStackedWidget;

// A lecture's PDF, from its web address or from the stored, encrypted file
// of a download. A spinner shows while the bytes come; any failure, also a
// document the viewer cannot read, says it failed to load (or, past the
// attachment's limits, that it is too large or took too long); a stored file of
// the downloads list that cannot be read also offers "Delete download".
// The document takes the keyboard focus as it shows. The viewer is
// the PDF module's, loaded with the first preview; without the module the
// screen says so and fetches nothing.
class CourseAttachmentPreviewScreen final : public ScreenFrame {
    Q_OBJECT

public:
    enum class Shown { loading, document, failed, tooLarge, tooSlow, moduleMissing };

    CourseAttachmentPreviewScreen(state::Container &container, const QString &url, const QString &title,
                                  QWidget *parent = nullptr);
    ~CourseAttachmentPreviewScreen() override;

    Shown shown() const { return m_shown; }
    // Shown with the failure of a listed download that cannot be read.
    AppOutlinedButton *deleteButton() const { return m_delete; }
    // Null without the PDF module.
    QPdfDocument *document() const;
    QPdfView *view() const;

private:
    void load(state::Container &container, const QString &url);
    void showBytes(const QByteArray &bytes);
    void showFailure(AttachmentError::Kind kind);
    QCoro::Task<> deleteUnreadable(ListedDownload download);

    state::Container &m_container;
    QString m_url;
    Shown m_shown = Shown::loading;
    QStackedWidget *m_stack;
    QWidget *m_failureView;
    QLabel *m_failure;
    AppOutlinedButton *m_delete;
    PdfPreview *m_preview = nullptr;
};
