#pragma once

#include <memory>
#include <optional>

#include <QDateTime>

#include "core/widgets/screen_frame.h"
#include "features/courses/models/quiz_question.h"
#include "features/courses/models/quiz_submission.h"
#include "features/courses/presentation/quiz/quiz_timer.h"
#include "state/subscription.h"

namespace state {
class Container;
}
template <class T> class PaginatedListWidget;
class AppFilledButton;
class AppIcon;
class QLabel;

// A timed quiz: the questions page by page, one choice each, the time left
// in the bar and the submit button under the list. The answers belong to the
// screen, so reloading the questions keeps them. The timer submits once by
// itself near the end; when that falls due while a submission is still
// loading it is sent only if that submission fails.
class QuizScreen final : public ScreenFrame {
    Q_OBJECT

public:
    using QuestionList = PaginatedListWidget<std::shared_ptr<const QuizQuestion>>;

    QuizScreen(state::Container &container, qint64 assignmentId, qint64 duration,
               const std::optional<QDateTime> &startDate, QWidget *parent = nullptr);
    ~QuizScreen() override;

    qint64 assignmentId() const { return m_assignmentId; }
    const QuizAnswers &answers() const { return m_answers; }
    const QuizTimer &timer() const { return *m_timer; }
    QuestionList *questionList() const { return m_list; }
    AppFilledButton *submitButton() const { return m_submit; }
    QLabel *timeLabel() const { return m_time; }

    // Stores `optionKey` for the question, replacing an earlier choice.
    void select(qint64 questionId, const QString &optionKey);
    // Sends the answers held now, whatever they are.
    void submitQuiz();

protected:
    void changeEvent(QEvent *event) override;

private:
    QWidget *buildQuestion(const QuizQuestion &question, int index);
    void showAnswers();
    void showTime(const QuizTimerState &time);
    void onTimerDue();
    void retranslate();

    state::Container &m_container;
    qint64 m_assignmentId;
    QuizAnswers m_answers;
    bool m_autoSubmitWaiting = false;
    QLabel *m_title;
    QLabel *m_time;
    AppIcon *m_alarm;
    QuestionList *m_list;
    AppFilledButton *m_submit;
    QLabel *m_empty = nullptr;
    state::Subscription m_feedback;
    state::Subscription m_submission;
    std::unique_ptr<QuizTimer> m_timer;
};
