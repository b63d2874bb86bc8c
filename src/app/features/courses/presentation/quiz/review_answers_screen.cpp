/*
 * Builds the screen that reviews a graded quiz. An async view starts out loading and is fed by a
 * subscription to the review provider for this assignment; its retry invalidates that provider.
 * Each data value builds a new content widget: a score header with its bar, then one card per
 * answer holding AnswerBadge widgets. AnswerBadge paints its own rounded background, either filled
 * or outlined, according to its kind. Localized texts are set by retranslate, both at construction
 * and on locale change. m_youScored can be null there, because it exists only once data has been
 * built.
 */
#include "features/courses/presentation/quiz/review_answers_screen.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "core/api/widgets/async_state_widget.h"
#include "core/design_system/app_theme.h"
#include "core/widgets/app_app_bar.h"
#include "core/widgets/app_icon.h"
#include "core/widgets/app_text.h"
#include "core/widgets/soft_shadow_container.h"
#include "features/courses/presentation/quiz/quiz_score.h"
#include "features/courses/presentation/quiz/review_answers_provider.h"
#include "features/courses/presentation/widgets/custom_progress_bar.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"

AnswerBadge::AnswerBadge(Kind kind, const QString &text, QWidget *parent) : QWidget(parent), m_kind(kind)
{
    setObjectName(QStringLiteral("answerBadge"));
    const QColor green = AppTheme::colors().green();
    // The outlined badge draws its text and mark in green on the transparent fill; the filled ones
    // use white.
    const QColor ink = kind == Kind::correctAnswer ? green : AppTheme::colors().white();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(6);
    m_text = appText(AppTextStyle::workSans14pxMedium(), this, {.colour = ink});
    m_text->setText(text);
    row->addWidget(m_text, 1);
    // A cross marks a wrong pick. Both the right pick and the right-answer badge get a check.
    const QString mark = kind == Kind::wrong ? QStringLiteral("assets/icons/cancel_circle.svg")
                                             : QStringLiteral("assets/icons/check_circle.svg");
    row->addWidget(AppIcon::asset(mark, 18, ink, std::nullopt, std::nullopt, this));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

QString AnswerBadge::text() const
{
    return m_text->text();
}

QColor AnswerBadge::fillColor() const
{
    switch (m_kind) {
    case Kind::correct:
        return AppTheme::colors().green();
    case Kind::wrong:
        return AppTheme::colors().error();
    case Kind::correctAnswer:
        break;
    }
    // Only correctAnswer reaches here, because it is drawn as an outline and has no fill.
    return Qt::transparent;
}

void AnswerBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 0.75 inset is half the 1.5 pen width, so the outline stroke stays inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    if (m_kind == Kind::correctAnswer) {
        painter.setPen(QPen(AppTheme::colors().green(), 1.5));
        painter.setBrush(Qt::NoBrush);
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(fillColor());
    }
    painter.drawRoundedRect(box, 8, 8);
}

ReviewAnswersScreen::ReviewAnswersScreen(state::Container &container, qint64 assignmentId, QWidget *parent)
    : ScreenFrame(parent), m_container(container), m_assignmentId(assignmentId),
      m_title(appText(AppTextStyle::workSans16pxSemibold(), nullptr, {.wordWrap = false}))
{
    setObjectName(QStringLiteral("reviewAnswersScreen"));
    setAppBar(new AppAppBar(container, m_title, true));

    m_view = new AnswersView(
        state::AsyncValue<ReviewAssignmentResponse>::loading(),
        [this](const ReviewAssignmentResponse &response) { return buildAnswers(response); },
        [this] { m_container.invalidate(reviewAnswersProvider(m_assignmentId)); });
    m_view->setObjectName(QStringLiteral("reviewAnswers"));
    setBody(m_view, {.top = 16});
    retranslate();

    // Every new value, whether loading, data or error, goes straight to the view. The view
    // rebuilds the content through buildAnswers.
    m_answers = container.listen(
        reviewAnswersProvider(assignmentId),
        [this](const state::AsyncValue<ReviewAssignmentResponse> *, const state::AsyncValue<ReviewAssignmentResponse> &next) {
            m_view->setValue(next);
        },
        true);
}

ReviewAnswersScreen::~ReviewAnswersScreen()
{
    // Drops the listener before any other teardown, so its callback cannot reach m_view while the
    // screen is being destroyed.
    m_answers.reset();
}

QWidget *ReviewAnswersScreen::buildAnswers(const ReviewAssignmentResponse &response)
{
    // For example, 7 correct out of 10 gives both the ratio text and the bar's fraction.
    const QuizScore score{response.result.correctAnswers, response.result.totalQuestions};
    auto *content = new QWidget;
    QVBoxLayout *column = columnLayout(content);
    column->setSpacing(12);

    auto *header = new QHBoxLayout;
    // This is replaced on each build. The QPointer member becomes null once the old content is
    // deleted.
    m_youScored = appText(AppTextStyle::workSans16pxSemibold(), content, {.wordWrap = false});
    m_youScored->setObjectName(QStringLiteral("youScored"));
    // The text is set here because retranslate may have run before this label existed.
    m_youScored->setText(AppLocalizations::of(locale()).reviewAnswersScreenYouScoredLabel());
    header->addWidget(m_youScored);
    header->addStretch(1);
    QLabel *ratio = appText(AppTextStyle::workSans16pxSemibold(), content,
                            {.colour = AppTheme::primary(), .wordWrap = false});
    ratio->setObjectName(QStringLiteral("scoreText"));
    ratio->setText(score.text(true));
    header->addWidget(ratio);
    column->addLayout(header);
    auto *bar = new CustomProgressBar(score.fraction(), 6, AppTheme::colors().gray200(), AppTheme::primary(), 3,
                                      std::nullopt, content);
    column->addWidget(bar);
    column->addSpacing(4);

    for (int i = 0; i < response.answers.size(); ++i)
        column->addWidget(buildReviewItem(response.answers[i], i));
    column->addStretch(1);
    return content;
}

QWidget *ReviewAnswersScreen::buildReviewItem(const ReviewAnswer &answer, int index)
{
    auto *content = new QWidget;
    QVBoxLayout *rows = columnLayout(content);
    rows->setSpacing(10);
    QLabel *title = appText(AppTextStyle::workSans14pxBold(), content);
    title->setObjectName(QStringLiteral("answerQuestion"));
    // Index 0 with "What is X?" gives "1- What is X?".
    title->setText(QStringLiteral("%1- %2").arg(index + 1).arg(answer.question));
    rows->addWidget(title);

    auto *badges = new QHBoxLayout;
    badges->setSpacing(8);
    // With no selection, the badge shows the localized no-answer text, coloured by isCorrect like
    // any pick.
    const QString picked = answer.selectedOption.value_or(AppLocalizations::of(locale()).reviewAnswersScreenNoAnswerLabel());
    badges->addWidget(new AnswerBadge(answer.isCorrect ? AnswerBadge::Kind::correct : AnswerBadge::Kind::wrong, picked));
    // A second, outlined badge appears only for a wrong pick that has a non-empty correct option.
    if (!answer.isCorrect && answer.correctOption && !answer.correctOption->isEmpty())
        badges->addWidget(new AnswerBadge(AnswerBadge::Kind::correctAnswer, *answer.correctOption));
    badges->addStretch(1);
    rows->addLayout(badges);

    auto *card = new SoftShadowContainer(content, QMargins(12, 12, 12, 12));
    card->setObjectName(QStringLiteral("answerCard"));
    return card;
}

void ReviewAnswersScreen::retranslate()
{
    const AppLocalizations &texts = AppLocalizations::of(locale());
    m_title->setText(texts.reviewAnswersScreenAppBarTitle());
    // This is null before the first data build.
    if (m_youScored)
        m_youScored->setText(texts.reviewAnswersScreenYouScoredLabel());
}

void ReviewAnswersScreen::changeEvent(QEvent *event)
{
    ScreenFrame::changeEvent(event);
    if (event->type() == QEvent::LocaleChange)
        retranslate();
}
