#pragma once

#include "core/widgets/screen_frame.h"
#include "features/courses/models/quiz_result_args.h"
#include "features/courses/presentation/quiz/quiz_score.h"

namespace state {
class Container;
}
class AppFilledButton;
class QLabel;
class ScoreRing;

// The score of the quiz just handed in: the ring, the verdict and the way
// to the reviewed answers, which takes this screen's place.
class QuizResultScreen final : public ScreenFrame {
    Q_OBJECT

public:
    QuizResultScreen(state::Container &container, const QuizResultArgs &args, QWidget *parent = nullptr);

    ScoreRing *ring() const { return m_ring; }
    QLabel *verdictTitle() const { return m_verdict; }
    QLabel *verdictSentence() const { return m_sentence; }
    AppFilledButton *reviewAnswersButton() const { return m_review; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    state::Container &m_container;
    qint64 m_assignmentId;
    QuizScore m_score;
    bool m_mastered;
    QLabel *m_title;
    ScoreRing *m_ring;
    QLabel *m_verdict;
    QLabel *m_sentence;
    AppFilledButton *m_review;
};
