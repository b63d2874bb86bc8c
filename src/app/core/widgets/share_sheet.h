#pragma once

#include <QWidget>

#include "core/utils/share_util.h"

class QLabel;
class QPushButton;

// The app's own share sheet (the desktop has no system one): the title, the
// text to share, a button that copies it and one that opens it as an e-mail.
// Its button texts are the sheet's own, like those of a system sheet.
class ShareSheet : public QWidget {
    Q_OBJECT

public:
    ShareSheet(CourseShareContent content, const QString &languageCode, QWidget *parent = nullptr);

    QPushButton *copyButton() const { return m_copy; }
    QPushButton *emailButton() const { return m_email; }
    // The mailto: link the e-mail button opens.
    QUrl emailLink() const;

signals:
    void copied();

private:
    CourseShareContent m_content;
    QPushButton *m_copy;
    QPushButton *m_email;
};
