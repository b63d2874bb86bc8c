/*
 * Shows one course's details in three async sections, each fed from one field of the course's
 * details state, with an action bar below them. The constructor builds the views with builder
 * lambdas and then subscribes to the details notifier. apply pushes each new state to the three
 * views and to the bar. A retry and a successful free enrolment both invalidate the same notifier,
 * so the whole course loads again. The screen also treats a bare Esc as a back request, takes the
 * focus when shown, and rewords its fixed texts on a locale change.
 */
#include "features/courses/presentation/course_details_screen.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "core/api/widgets/async_state_widget.h"
#include "core/design_system/app_theme.h"
#include "core/extensions/screen_ref_extension.h"
#include "core/routes/app_router.h"
#include "core/utils/snack_bars.h"
#include "core/widgets/app_app_bar.h"
#include "core/widgets/app_rating_bar.h"
#include "core/widgets/app_text.h"
#include "core/widgets/soft_shadow_container.h"
#include "features/checkout/presentation/free_payment_notifier.h"
#include "features/courses/presentation/course_bottom_action_bar.h"
#include "features/courses/presentation/course_details_notifier.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"

namespace {

// Builds a widget with ScreenFrame's column layout at the given spacing; detailsColumnLayout
// depends on that layout.
QWidget *detailsColumn(int spacing)
{
    auto *box = new QWidget;
    ScreenFrame::columnLayout(box)->setSpacing(spacing);
    return box;
}

QVBoxLayout *detailsColumnLayout(QWidget *box)
{
    // The static_cast holds only for boxes made by detailsColumn, whose layout is the QVBoxLayout
    // from columnLayout.
    return static_cast<QVBoxLayout *>(box->layout());
}

// A review card holds the name, then the text only when present and not empty, then a 16 px rating
// bar, all inside a shadowed container with 12 px padding.
QWidget *detailsReviewRow(const CourseReview &review)
{
    QWidget *content = detailsColumn(4);
    QVBoxLayout *rows = detailsColumnLayout(content);
    QLabel *name = appText(AppTextStyle::workSans14pxBold(), content);
    name->setObjectName(QStringLiteral("reviewer"));
    name->setText(review.user.name);
    rows->addWidget(name);
    if (review.review && !review.review->isEmpty()) {
        QLabel *text = appText(AppTextStyle::workSans14pxRegular(), content, {.colour = AppTheme::colors().gray700()});
        text->setObjectName(QStringLiteral("reviewText"));
        text->setText(*review.review);
        rows->addWidget(text);
    }
    rows->addWidget(new AppRatingBar(review.rating, true, 16), 0, Qt::AlignLeading);
    return new SoftShadowContainer(content, QMargins(12, 12, 12, 12));
}

} // namespace

// Every view starts in loading and calls its builder when data arrives; all three share the same
// retry.
CourseDetailsScreen::CourseDetailsScreen(state::Container &container, const QString &slug, QWidget *parent)
    : ScreenFrame(parent), m_container(container), m_slug(slug),
      m_title(appText(AppTextStyle::workSans16pxSemibold(), nullptr, {.wordWrap = false})),
      m_lessonsHeading(appText(AppTextStyle::workSans16pxSemibold(), nullptr)),
      m_reviewsHeading(appText(AppTextStyle::workSans16pxSemibold(), nullptr))
{
    setObjectName(QStringLiteral("courseDetailsScreen"));
    setAppBar(new AppAppBar(container, m_title, true));

    const auto onRetry = [this] { retry(); };
    m_course = new CourseView(
        CourseDetailsState::CourseValue::loading(),
        [this](const std::shared_ptr<const Course> &course) { return buildCourse(course); }, onRetry);
    m_lessons = new LessonsView(
        CourseDetailsState::SectionsValue::loading(),
        [this](const QList<std::shared_ptr<const CourseSection>> &sections) { return buildLessons(sections); },
        onRetry);
    m_reviews = new ReviewsView(
        CourseDetailsState::ReviewsValue::loading(),
        [this](const PaginatedList<std::shared_ptr<const CourseReview>> &page) { return buildReviews(page); },
        onRetry);
    m_course->setObjectName(QStringLiteral("courseView"));
    m_lessons->setObjectName(QStringLiteral("lessonsView"));
    m_reviews->setObjectName(QStringLiteral("reviewsView"));
    m_lessonsHeading->setObjectName(QStringLiteral("lessonsHeading"));
    m_reviewsHeading->setObjectName(QStringLiteral("reviewsHeading"));

    auto *body = new QWidget;
    QVBoxLayout *layout = columnLayout(body);
    layout->setSpacing(12);
    layout->addWidget(m_course);
    layout->addSpacing(12);
    layout->addWidget(m_lessonsHeading);
    layout->addWidget(m_lessons);
    layout->addSpacing(12);
    layout->addWidget(m_reviewsHeading);
    layout->addWidget(m_reviews);
    layout->addStretch(1);
    // Fills the fixed texts once here; changeEvent repeats this on each locale change.
    retranslate();
    setBody(body, {.top = 16});
    m_actionBar = new CourseBottomActionBar(container, m_slug);
    setBottomArea(m_actionBar);

    // Also an enrolment started on the checkout above this page: the bar
    // follows the new state once the course has loaded again.
    m_freePayment = ScreenRefExtension::norvListen(
        this, container, freePaymentNotifierProvider,
        NorvListenOptions<std::optional<CheckoutResponse>>{
            .whenData = [this](const std::optional<CheckoutResponse> &answer) {
                // The empty optional carries no enrolment, so it shows no snack bar and reloads
                // nothing.
                if (!answer)
                    return;
                SnackBars::showSuccessSnackBar(this, answer->message);
                m_container.invalidate(courseDetailsNotifierProvider(m_slug));
            }});

    // Subscribed last, once the views and the bar exist, because apply writes to all of them.
    m_details = container.listen(
        courseDetailsNotifierProvider(m_slug),
        [this](const CourseDetailsState *, const CourseDetailsState &details) { apply(details); }, true);
}

CourseDetailsScreen::~CourseDetailsScreen()
{
    // Both subscriptions are dropped first in the body, so no listener callback runs once
    // destruction has begun.
    m_freePayment.reset();
    m_details.reset();
}

void CourseDetailsScreen::requestBack()
{
    std::shared_ptr<AppRouter> router = m_container.read(appRouterProvider);
    if (router->canPop())
        router->pop();
    else
        router->go(QStringLiteral("/main"));
}

void CourseDetailsScreen::keyPressEvent(QKeyEvent *event)
{
    // Only Esc with no modifiers counts as a back request; any other key goes on to ScreenFrame.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        requestBack();
        return;
    }
    ScreenFrame::keyPressEvent(event);
}

void CourseDetailsScreen::showEvent(QShowEvent *event)
{
    ScreenFrame::showEvent(event);
    // Keys reach the page on top, so that Esc works without a click first.
    if (!isAncestorOf(QApplication::focusWidget()))
        setFocus(Qt::OtherFocusReason);
}

void CourseDetailsScreen::apply(const CourseDetailsState &details)
{
    m_course->setValue(details.course);
    m_lessons->setValue(details.sections);
    m_reviews->setValue(details.reviews);
    // The bar gets the same course value as the name view, so both follow one load.
    m_actionBar->setValue(details.course);
}

void CourseDetailsScreen::retry()
{
    m_container.invalidate(courseDetailsNotifierProvider(m_slug));
}

QWidget *CourseDetailsScreen::buildCourse(const std::shared_ptr<const Course> &course)
{
    QLabel *name = appText(AppTextStyle::workSans20pxSemibold(), nullptr);
    name->setObjectName(QStringLiteral("courseName"));
    // A null course leaves the name label empty.
    if (course)
        name->setText(course->name);
    return name;
}

QWidget *CourseDetailsScreen::buildLessons(const QList<std::shared_ptr<const CourseSection>> &sections)
{
    QWidget *box = detailsColumn(8);
    QVBoxLayout *rows = detailsColumnLayout(box);
    // Numbers run across the sections; every lecture takes one, also a
    // standalone quiz, which shows no row.
    qint64 number = 0;
    // Example: a section with a video, an assignment and a video lists "1. …" and "3. …", and the
    // next section goes on at 4.
    for (const auto &section : sections) {
        QLabel *title = appText(AppTextStyle::workSans14pxBold(), box);
        title->setObjectName(QStringLiteral("sectionTitle"));
        title->setText(section->title);
        rows->addWidget(title);
        for (const auto &lecture : section->lectures) {
            ++number;
            if (lecture->type == LectureType::assignment)
                continue;
            // Lectures that can be previewed show in the darker gray800, the others in gray650.
            QLabel *row = appText(AppTextStyle::workSans14pxRegular(), box,
                                  {.colour = lecture->canPreview ? AppTheme::colors().gray800()
                                                                 : AppTheme::colors().gray650()});
            row->setObjectName(QStringLiteral("lectureTitle"));
            row->setText(QStringLiteral("%1. %2").arg(QString::number(number), lecture->title));
            rows->addWidget(row);
        }
    }
    return box;
}

QWidget *CourseDetailsScreen::buildReviews(const PaginatedList<std::shared_ptr<const CourseReview>> &page)
{
    QWidget *box = detailsColumn(8);
    QVBoxLayout *rows = detailsColumnLayout(box);
    // The empty-state label is kept in m_noReviews so retranslate can reword it; the QPointer
    // turns null once the label is deleted.
    if (page.isEmpty()) {
        m_noReviews = appText(AppTextStyle::workSans14pxRegular(), box,
                              {.colour = AppTheme::colors().gray600(), .alignment = Qt::AlignHCenter});
        m_noReviews->setObjectName(QStringLiteral("noReviews"));
        m_noReviews->setText(AppLocalizations::of(locale()).courseDetailsScreenNoReviewsYetLabel());
        rows->addWidget(m_noReviews);
    }
    for (const auto &review : page)
        rows->addWidget(detailsReviewRow(*review));
    return box;
}

void CourseDetailsScreen::retranslate()
{
    const AppLocalizations &texts = AppLocalizations::of(locale());
    m_title->setText(texts.courseDetailsScreenAppBarTitle());
    m_lessonsHeading->setText(texts.courseDetailsScreenLessonsLabel());
    m_reviewsHeading->setText(texts.courseDetailsScreenReviewsLabel());
    if (m_noReviews)
        m_noReviews->setText(texts.courseDetailsScreenNoReviewsYetLabel());
}

void CourseDetailsScreen::changeEvent(QEvent *event)
{
    ScreenFrame::changeEvent(event);
    // The base class handles the event first; a locale change then rewrites every fixed text.
    if (event->type() == QEvent::LocaleChange)
        retranslate();
}
