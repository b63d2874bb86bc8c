/*
 * Builds the result page from the submitted response. The counts go into a QuizScore, whose
 * fraction and text feed the ring. Its mastered verdict is fixed once here. The review button
 * swaps this screen for the answers review of the same assignment. Every text is set in
 * retranslate, at construction and again on each locale change.
 */
#include "features/courses/presentation/quiz/quiz_result_screen.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "core/design_system/app_theme.h"
#include "core/routes/app_router.h"
#include "core/widgets/app_app_bar.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_text.h"
#include "features/courses/presentation/quiz/score_ring.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"

QuizResultScreen::QuizResultScreen(state::Container &container, const QuizResultArgs &args, QWidget *parent)
    : ScreenFrame(parent), m_container(container), m_assignmentId(args.assignmentId),
      m_score{args.response.correctAnswers, args.response.totalQuestions}, m_mastered(m_score.mastered()),
      m_title(appText(AppTextStyle::workSans16pxSemibold(), nullptr, {.wordWrap = false}))
{
    setObjectName(QStringLiteral("quizResultScreen"));
    setAppBar(new AppAppBar(container, m_title, true));

    auto *body = new QWidget;
    QVBoxLayout *column = columnLayout(body);
    column->setSpacing(16);
    column->addStretch(1);
    m_ring = new ScoreRing(m_score.fraction(), m_score.text());
    column->addWidget(m_ring, 0, Qt::AlignHCenter);
    column->addSpacing(8);
    m_verdict = appText(AppTextStyle::workSans20pxSemibold(), nullptr,
                        {.colour = AppTheme::primary(), .alignment = Qt::AlignCenter});
    m_verdict->setObjectName(QStringLiteral("quizVerdict"));
    column->addWidget(m_verdict);
    m_sentence = appText(AppTextStyle::workSans14pxRegular(), nullptr,
                         {.colour = AppTheme::colors().gray700(), .alignment = Qt::AlignCenter});
    m_sentence->setObjectName(QStringLiteral("quizVerdictSentence"));
    column->addWidget(m_sentence);
    column->addSpacing(16);
    m_review = new AppFilledButton(QString(), [this] {
        // pushReplacement, not push, so this screen gives way to the review.
        m_container.read(appRouterProvider)->pushReplacement(QStringLiteral("/review_answers"), m_assignmentId);
    });
    m_review->setObjectName(QStringLiteral("reviewAnswers"));
    column->addWidget(m_review);
    column->addStretch(1);
    setBody(body);
    setContentWidth(ContentWidth::ReadableColumn);
    setMainButton(m_review);
    // Called last, once the title, labels and button all exist.
    retranslate();
}

void QuizResultScreen::retranslate()
{
    const AppLocalizations &texts = AppLocalizations::of(locale());
    m_title->setText(texts.quizResultScreenAppBarTitle());
    m_verdict->setText(m_mastered ? texts.quizResultScreenWellDoneLabel() : texts.quizResultScreenKeepTryingLabel());
    m_sentence->setText(m_mastered ? texts.lessonMostConceptsMastered() : texts.lessonSomeConceptsMastered());
    m_review->setText(texts.quizResultScreenReviewAnswersButtonLabel());
}

void QuizResultScreen::changeEvent(QEvent *event)
{
    // The base handles the event first; a locale change then re-sets the title, verdict, sentence
    // and button in the new language.
    ScreenFrame::changeEvent(event);
    if (event->type() == QEvent::LocaleChange)
        retranslate();
}
