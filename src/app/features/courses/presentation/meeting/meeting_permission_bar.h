#pragma once

#include <functional>

#include <QList>
#include <QUrl>
#include <QWidget>

#include "core/modules/web_module.h"

class AppFilledButton;
class AppTextButton;
class QLabel;

// Asks the learner about a meeting site's camera and microphone requests,
// one at a time, in a bar above the page: "<site> wants to use your
// microphone", Allow or Block. Hidden while nothing is asked. The answer goes
// back to the page through setAnswer's function; a request the page
// withdraws is dropped.
class MeetingPermissionBar final : public QWidget {
    Q_OBJECT

public:
    using Answer = std::function<void(const QUrl &origin, MediaCapture capture, bool allowed)>;

    explicit MeetingPermissionBar(QWidget *parent = nullptr);

    void setAnswer(Answer answer) { m_answer = std::move(answer); }
    void ask(const QUrl &origin, MediaCapture capture);
    void withdraw(const QUrl &origin, MediaCapture capture);

    QLabel *question() const { return m_question; }
    AppFilledButton *allowButton() const { return m_allow; }
    AppTextButton *blockButton() const { return m_block; }

protected:
    void changeEvent(QEvent *event) override;

private:
    struct Request {
        QUrl origin;
        MediaCapture capture;
        bool operator==(const Request &) const = default;
    };

    void answer(bool allowed);
    void showFirst();

    Answer m_answer;
    QList<Request> m_waiting;
    QLabel *m_question;
    AppFilledButton *m_allow;
    AppTextButton *m_block;
};
