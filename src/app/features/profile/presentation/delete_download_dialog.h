#pragma once

#include <functional>

#include <QString>
#include <QWidget>

class AppTextButton;
class AppLocalizations;
class QLabel;

// The confirmation before a download is deleted: a white dialog with its
// title, the question, "Cancel" and a bold red "Delete". An overlay page of
// the navigator, so a click outside or Esc closes it like "Cancel". "Delete"
// closes it, then runs onDelete.
class DeleteDownloadDialog final : public QWidget {
    Q_OBJECT

public:
    // The texts of one dialog, read again when the language changes.
    struct Texts {
        std::function<QString(const AppLocalizations &)> title;
        std::function<QString(const AppLocalizations &)> message;
        std::function<QString(const AppLocalizations &)> cancel;
        std::function<QString(const AppLocalizations &)> remove;
    };

    // The course's and the lesson's dialogs.
    static Texts courseTexts(const QString &courseName);
    static Texts lessonTexts(const QString &lessonTitle);

    DeleteDownloadDialog(Texts texts, std::function<void()> onDelete, QWidget *parent = nullptr);

    // Opens the dialog, centred, on the navigator that holds `context`;
    // false when there is none.
    static bool open(QWidget *context, Texts texts, std::function<void()> onDelete);

    AppTextButton *cancelButton() const { return m_cancel; }
    AppTextButton *deleteButton() const { return m_delete; }
    QString title() const;
    QString message() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void close(bool remove);
    void retranslate();

    Texts m_texts;
    std::function<void()> m_onDelete;
    QLabel *m_title;
    QLabel *m_message;
    AppTextButton *m_cancel;
    AppTextButton *m_delete;
    bool m_closed = false;
};
