#pragma once

#include <QByteArray>
#include <QString>

#include "core/widgets/screen_frame.h"

namespace state {
class Container;
}
class QBuffer;
class QLabel;
class QPdfDocument;
class QPdfView;
class QStackedWidget;

// A lecture's PDF, from its web address or from the stored, encrypted file
// of a download. A spinner shows while the bytes come; any failure, also a
// document the viewer cannot read, shows "Failed to load PDF.".
class CourseAttachmentPreviewScreen final : public ScreenFrame {
    Q_OBJECT

public:
    enum class Shown { loading, document, failed };

    CourseAttachmentPreviewScreen(state::Container &container, const QString &url, const QString &title,
                                  QWidget *parent = nullptr);
    ~CourseAttachmentPreviewScreen() override;

    Shown shown() const { return m_shown; }
    QPdfDocument *document() const { return m_document; }
    QPdfView *view() const { return m_view; }

private:
    void load(state::Container &container, const QString &url);
    void showBytes(const QByteArray &bytes);
    void showFailure();

    Shown m_shown = Shown::loading;
    QStackedWidget *m_stack;
    QLabel *m_failure;
    QPdfDocument *m_document;
    QPdfView *m_view;
    QBuffer *m_buffer = nullptr;
};
