#pragma once

#include <QList>
#include <QUrl>
#include <QWebEnginePage>
#include <QWidget>

class AppFilledButton;
class AppTextButton;
class QLabel;

// Asks the learner about a meeting site's camera and microphone requests,
// one at a time, in a bar above the page: "<site> wants to use your
// microphone", Allow or Block. Hidden while nothing is asked. The answer goes
// back to the page; a request the page withdraws is dropped.
class MeetingPermissionBar final : public QWidget {
    Q_OBJECT

public:
    explicit MeetingPermissionBar(QWebEnginePage *page, QWidget *parent = nullptr);

    void ask(const QUrl &origin, QWebEnginePage::Feature feature);
    void withdraw(const QUrl &origin, QWebEnginePage::Feature feature);

    QLabel *question() const { return m_question; }
    AppFilledButton *allowButton() const { return m_allow; }
    AppTextButton *blockButton() const { return m_block; }

protected:
    void changeEvent(QEvent *event) override;

private:
    struct Request {
        QUrl origin;
        QWebEnginePage::Feature feature;
        bool operator==(const Request &) const = default;
    };

    void answer(bool allowed);
    void showFirst();

    QWebEnginePage *m_page;
    QList<Request> m_waiting;
    QLabel *m_question;
    AppFilledButton *m_allow;
    AppTextButton *m_block;
};
