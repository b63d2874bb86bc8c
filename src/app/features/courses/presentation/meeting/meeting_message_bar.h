#pragma once

#include <QString>
#include <QWidget>

class AppTextButton;
class ElidedText;
class QLabel;

// What a meeting page said in an alert, a question or a prompt, in a bar
// above the page instead of a dialog that would hold the learner: "The
// meeting page says:", the page's text as plain text (three lines at most),
// and Dismiss. A newer message replaces the one shown. Hidden until the
// page says something.
class MeetingMessageBar final : public QWidget {
    Q_OBJECT

public:
    explicit MeetingMessageBar(QWidget *parent = nullptr);

    void showMessage(const QString &message);

    QString message() const;
    AppTextButton *dismissButton() const { return m_dismiss; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    QLabel *m_heading;
    ElidedText *m_message;
    AppTextButton *m_dismiss;
};
