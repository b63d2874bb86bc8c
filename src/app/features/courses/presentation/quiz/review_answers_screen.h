#pragma once

#include <QLabel>
#include <QPointer>

#include "core/widgets/screen_frame.h"
#include "features/courses/models/review_assignment.h"
#include "state/subscription.h"

namespace state {
class Container;
}
template <class T> class AsyncStateWidget;

// The graded answers of a handed-in quiz: the score with its bar, then each
// question with the learner's pick and, where it was wrong, the right one.
class ReviewAnswersScreen final : public ScreenFrame {
    Q_OBJECT

public:
    using AnswersView = AsyncStateWidget<ReviewAssignmentResponse>;

    ReviewAnswersScreen(state::Container &container, qint64 assignmentId, QWidget *parent = nullptr);
    ~ReviewAnswersScreen() override;

    AnswersView *answersView() const { return m_view; }

protected:
    void changeEvent(QEvent *event) override;

private:
    QWidget *buildAnswers(const ReviewAssignmentResponse &response);
    QWidget *buildReviewItem(const ReviewAnswer &answer, int index);
    void retranslate();

    state::Container &m_container;
    qint64 m_assignmentId;
    QLabel *m_title;
    QPointer<QLabel> m_youScored;  // in the data view, which a reload replaces
    AnswersView *m_view;
    state::Subscription m_answers;
};

// A filled badge (the learner's pick: green when right, red when wrong) or
// an outlined green one (the right answer): the text, then a mark.
class AnswerBadge final : public QWidget {
    Q_OBJECT

public:
    enum class Kind { correct, wrong, correctAnswer };

    AnswerBadge(Kind kind, const QString &text, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    QString text() const;
    QColor fillColor() const;  // transparent for the outlined badge

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kind m_kind;
    QLabel *m_text;
};
