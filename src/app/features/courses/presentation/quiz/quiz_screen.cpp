/*
 * Runs a timed quiz: a paginated list of question cards, a countdown in the app bar and a submit
 * button. Choices live in m_answers and are mirrored onto every built option button. Submitting
 * hands a copy of them to the assignment's submit notifier, and a graded response replaces this
 * screen with the result. When the timer falls due it submits automatically. If a submission is
 * already in flight, it waits and submits once more only if that one fails.
 */
#include "features/courses/presentation/quiz/quiz_screen.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/api/pagination/widgets/paginated_list_widget.h"
#include "core/design_system/app_theme.h"
#include "core/extensions/screen_ref_extension.h"
#include "core/routes/app_router.h"
#include "core/widgets/accessibility.h"
#include "core/widgets/app_app_bar.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_icon.h"
#include "core/widgets/app_text.h"
#include "core/widgets/mirrored_margins.h"
#include "core/widgets/soft_shadow_container.h"
#include "features/courses/models/quiz_result_args.h"
#include "features/courses/presentation/details/course_details_notifier.h"
#include "features/courses/presentation/quiz/quiz_notifiers.h"
#include "features/courses/presentation/quiz/quiz_option_button.h"
#include "generated/l10n/app_localizations.h"
#include "state/clock_provider.h"
#include "state/container.h"

namespace {

const QColor kQuizUrgent(0xFF, 0x00, 0x00);
const char *const kQuestionIdProperty = "questionId";
const char *const kOptionKeyProperty = "optionKey";

} // namespace

QuizScreen::QuizScreen(state::Container &container, qint64 assignmentId, qint64 duration,
                       const std::optional<QDateTime> &startDate, QWidget *parent)
    : ScreenFrame(parent), m_container(container), m_assignmentId(assignmentId),
      m_title(appText(AppTextStyle::workSans16pxSemibold(), nullptr, {.wordWrap = false})),
      m_time(appText(AppTextStyle::workSans16pxSemibold(), nullptr, {.wordWrap = false})),
      m_alarm(AppIcon::asset(QStringLiteral("assets/icons/alarm_clock.svg"), 22, AppTheme::primary()))
{
    setObjectName(QStringLiteral("quizScreen"));
    m_time->setObjectName(QStringLiteral("quizTime"));
    auto *clock = new QWidget;
    auto *clockRow = new QHBoxLayout(clock);
    // With the bar's own end margin, as far from the window's edge as the
    // screen's content is.
    MirroredMargins::apply(clockRow, QMargins(0, 0, 8, 0));
    clockRow->setSpacing(6);
    clockRow->addWidget(m_alarm);
    clockRow->addWidget(m_time);
    setAppBar(new AppAppBar(container, m_title, true, {clock}));

    PaginatedListOptions<std::shared_ptr<const QuizQuestion>> options;
    options.headerBuilder = [](QWidget *) { return QList<QWidget *>(); };
    options.emptyBuilder = [this](const QString &) {
        m_empty = appText(AppTextStyle::workSans14pxRegular(), nullptr, {.alignment = Qt::AlignCenter});
        m_empty->setObjectName(QStringLiteral("noQuestions"));
        m_empty->setText(QStringLiteral("No questions found."));
        return m_empty;
    };
    m_list = new QuestionList(
        container, quizQuestionsNotifierProvider(assignmentId),
        [this](QWidget *, const std::shared_ptr<const QuizQuestion> &question, int index, const QString &) {
            return buildQuestion(*question, index);
        },
        std::move(options));
    m_list->setObjectName(QStringLiteral("quizQuestions"));
    setBody(m_list, {.side = 0, .top = 8, .bottom = 8}, Scrolling::None);

    m_submit = new AppFilledButton(QString(), [this] { submitQuiz(); });
    m_submit->setObjectName(QStringLiteral("submitAnswers"));
    setBottomArea(m_submit);
    setMainButton(m_submit);
    retranslate();

    m_feedback = ScreenRefExtension::norvListen<std::optional<SubmitAssignmentResponse>>(
        this, container, submitAssignmentNotifierProvider(assignmentId),
        {.whenData = [this](const std::optional<SubmitAssignmentResponse> &response) {
             // The initial empty data, meaning nothing submitted yet, is ignored; only a graded
             // response leads on.
             if (!response)
                 return;
             // Every course's lesson tree shows the quiz as submitted.
             m_container.invalidateFamily(&courseDetailsNotifierProvider);
             m_container.read(appRouterProvider)
                 ->pushReplacement(QStringLiteral("/quiz_result"), QuizResultArgs{*response, m_assignmentId});
         }});
    m_submission = container.listen(
        submitAssignmentNotifierProvider(assignmentId),
        [this](const SubmitAssignmentNotifier::Value *previous, const SubmitAssignmentNotifier::Value &next) {
            // Only a loading-to-error step after a deferred timeout resubmits, and the flag is
            // cleared first so it fires once.
            if (m_autoSubmitWaiting && previous && previous->isLoading() && next.hasError()) {
                m_autoSubmitWaiting = false;
                submitQuiz();
            }
        });

    m_timer = std::make_unique<QuizTimer>(
        container.read(state::clockProvider), duration, startDate, [this] { onTimerDue(); },
        [this](const QuizTimerState &time) { showTime(time); });
    // Shows the starting time at once instead of waiting for the timer's first tick.
    showTime(m_timer->state());
}

QuizScreen::~QuizScreen()
{
    // Released explicitly before the widgets and m_answers go, since each holds callbacks that
    // capture this.
    m_timer.reset();
    m_submission.reset();
    m_feedback.reset();
}

void QuizScreen::select(qint64 questionId, const QString &optionKey)
{
    // withAnswer returns a new set; every option is then re-checked from it, which unchecks the
    // question's other options.
    m_answers = m_answers.withAnswer(questionId, optionKey);
    showAnswers();
}

void QuizScreen::submitQuiz()
{
    // The notifier takes the answers by value, so later choices don't alter this submission.
    m_container.notifier(submitAssignmentNotifierProvider(m_assignmentId)).submitAssignment(m_answers);
}

void QuizScreen::onTimerDue()
{
    // A second submission while one is in flight could grade the quiz twice;
    // this one goes out only if the one in flight fails.
    if (m_container.read(submitAssignmentNotifierProvider(m_assignmentId)).isLoading()) {
        // Deferred: the submission listener resubmits only if the in-flight request ends in an
        // error; on success the result screen takes over.
        m_autoSubmitWaiting = true;
        return;
    }
    submitQuiz();
}

QWidget *QuizScreen::buildQuestion(const QuizQuestion &question, int index)
{
    auto *content = new QWidget;
    QVBoxLayout *rows = columnLayout(content);
    rows->setSpacing(8);
    QLabel *title = appText(AppTextStyle::workSans14pxBold(), content);
    title->setObjectName(QStringLiteral("questionTitle"));
    // Numbered from 1: the question at index 0 reads "1- " and its text.
    title->setText(QStringLiteral("%1- %2").arg(index + 1).arg(question.question));
    rows->addWidget(title);
    // The options are read as one group, named by the question.
    Accessibility::setRole(content, QAccessible::Grouping);
    content->setAccessibleName(title->text());

    const std::optional<QString> *choices[] = {&question.option1, &question.option2, &question.option3,
                                             &question.option4};
    for (int slot = 0; slot < 4; ++slot) {
        // Missing options are skipped, but the rest keep their slot keys: with option2 absent, the
        // third still sends option_3.
        if (!choices[slot]->has_value())
            continue;
        const QString key = QStringLiteral("option_%1").arg(slot + 1);
        auto *option = new QuizOptionButton(**choices[slot], content);
        option->setObjectName(QStringLiteral("quizOption"));
        option->setProperty(kQuestionIdProperty, question.id);
        option->setProperty(kOptionKeyProperty, key);
        // Reflects a choice already held for this question, keyed by the same option_N key.
        option->setChecked(m_answers.answerFor(question.id) == key);
        // Every question has options of the same words ("True", "A"): each is
        // named with its question's number too, and one without words by its
        // place.
        const QString words = (**choices[slot]).trimmed();
        const qint64 number = index + 1;
        const qint64 place = slot + 1;
        Accessibility::setName(option, [words, number, place](const AppLocalizations &texts) {
            return texts.a11yQuizOptionLabel(words.isEmpty() ? texts.a11yQuizEmptyOptionLabel(place) : words, number);
        });
        const qint64 id = question.id;
        // Captures the id and key by value, not the question, since the button outlives this call.
        connect(option, &QuizOptionButton::clicked, this, [this, id, key] { select(id, key); });
        rows->addWidget(option);
    }
    return new SoftShadowContainer(content, QMargins(12, 12, 12, 12));
}

void QuizScreen::showAnswers()
{
    // Finds every built option by its object name and reads back the question id and key stored on
    // it in buildQuestion.
    for (QuizOptionButton *option : m_list->findChildren<QuizOptionButton *>(QStringLiteral("quizOption"))) {
        const qint64 id = option->property(kQuestionIdProperty).toLongLong();
        option->setChecked(m_answers.answerFor(id) == option->property(kOptionKeyProperty).toString());
    }
}

void QuizScreen::showTime(const QuizTimerState &time)
{
    // Urgent time turns both the text and the alarm icon red; otherwise both use the primary
    // colour.
    const QColor colour = time.isUrgent() ? kQuizUrgent : AppTheme::primary();
    m_time->setText(time.formatted());
    QPalette palette = m_time->palette();
    palette.setColor(QPalette::WindowText, colour);
    m_time->setPalette(palette);
    m_alarm->setColor(colour);
}

void QuizScreen::retranslate()
{
    const AppLocalizations &texts = AppLocalizations::of(locale());
    m_title->setText(texts.quizScreenAppBarTitle());
    m_submit->setText(texts.quizScreenSubmitButtonLabel());
}

void QuizScreen::changeEvent(QEvent *event)
{
    ScreenFrame::changeEvent(event);
    // After the base handles it, a locale change re-sets the title and the submit label.
    if (event->type() == QEvent::LocaleChange)
        retranslate();
}
