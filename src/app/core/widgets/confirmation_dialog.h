#pragma once

#include <functional>

#include <QColor>
#include <QString>
#include <QWidget>

class AppTextButton;
class AppLocalizations;
class QLabel;

// A question before an action (a logout, deleting a download): a white
// dialog with its title, the question, "Cancel" and the bold action in its
// colour. An overlay page of the navigator, so a click outside or Esc closes
// it like "Cancel". The action closes it, then runs onConfirm. It takes the
// keyboard when it opens: Enter confirms (Enter on a focused button presses
// that button).
class ConfirmationDialog final : public QWidget {
    Q_OBJECT

public:
    // The texts of one dialog, read again when the language changes.
    struct Texts {
        std::function<QString(const AppLocalizations &)> title;
        std::function<QString(const AppLocalizations &)> message;
        std::function<QString(const AppLocalizations &)> cancel;
        std::function<QString(const AppLocalizations &)> confirm;
    };

    ConfirmationDialog(Texts texts, QColor confirmColour, std::function<void()> onConfirm, QWidget *parent = nullptr);

    // Opens the dialog, centred, on the navigator that holds `context`;
    // false when there is none.
    static bool open(QWidget *context, Texts texts, QColor confirmColour, std::function<void()> onConfirm);

    AppTextButton *cancelButton() const { return m_cancel; }
    AppTextButton *confirmButton() const { return m_confirm; }
    QString title() const;
    QString message() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void close(bool confirmed);
    void retranslate();

    Texts m_texts;
    std::function<void()> m_onConfirm;
    QLabel *m_title;
    QLabel *m_message;
    AppTextButton *m_cancel;
    AppTextButton *m_confirm;
    bool m_closed = false;
};
