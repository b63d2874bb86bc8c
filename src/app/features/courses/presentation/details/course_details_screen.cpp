/*
 * Builds the course page: the collapsing app bar above a scrolling body, the four parts in a
 * centred column of page width, and the action bar at the bottom. One listener on the course's
 * details state hands each part its field through apply(). Two more listeners react to a
 * successful favourite toggle and to a free checkout. The app bar is pinned only after the body is
 * in the scroll area, as pinTo requires.
 */
#include "features/courses/presentation/details/course_details_screen.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/extensions/screen_ref_extension.h"
#include "core/routes/app_router.h"
#include "core/utils/snack_bars.h"
#include "features/checkout/presentation/free_payment_notifier.h"
#include "features/courses/presentation/details/course_bottom_action_bar.h"
#include "features/courses/presentation/details/course_details_app_bar.h"
#include "features/courses/presentation/details/course_details_notifier.h"
#include "features/courses/presentation/details/course_details_section.h"
#include "features/courses/presentation/details/course_header.h"
#include "features/courses/presentation/details/course_lessons_section.h"
#include "features/courses/presentation/details/course_reviews_section.h"
#include "features/wishlist/presentation/wishlist_notifier.h"
#include "state/container.h"

CourseDetailsScreen::CourseDetailsScreen(state::Container &container, const QString &slug, QWidget *parent)
    : ScreenFrame(parent), m_container(container), m_slug(slug),
      m_appBar(new CourseDetailsSliverAppBar(container, slug)), m_header(new CourseHeader(container, slug)),
      m_details(new CourseDetailsSection(container, slug)), m_lessons(new CourseLessonsSection(container, slug)),
      m_reviews(new CourseReviewsSection(container, slug)), m_actionBar(new CourseBottomActionBar(container, slug))
{
    setObjectName(QStringLiteral("courseDetailsScreen"));
    setAutoFillBackground(true);
    // A white window colour with autofill, so the page is white wherever the parts leave room.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    auto *body = new QWidget;
    QVBoxLayout *layout = columnLayout(body);
    layout->addWidget(m_appBar);
    // Under the cover's band, which spans the window, the parts keep to a
    // page's width, centred, and the action bar to the same.
    auto *parts = new QWidget;
    parts->setObjectName(QStringLiteral("courseDetailsParts"));
    // The side margin shared by the parts and the action bar. With a page column of width W, the
    // parts box is at most W + 32 wide, leaving W for the content.
    constexpr int side = 16;
    parts->setMaximumWidth(kPageColumnWidth + 2 * side);
    QVBoxLayout *column = columnLayout(parts);
    column->setContentsMargins(side, 16, side, 0);
    column->setSpacing(20);
    column->addWidget(m_header);
    column->addWidget(m_details);
    column->addWidget(m_lessons);
    column->addWidget(m_reviews);
    // In a row, which centres it once at its widest and gives it the height
    // its own width needs.
    auto *partsRow = new QHBoxLayout;
    partsRow->setContentsMargins(0, 0, 0, 0);
    partsRow->addWidget(parts);
    layout->addLayout(partsRow);
    // Pushes the content to the top when it is shorter than the viewport.
    layout->addStretch(1);
    // No side margin, so the cover's band reaches both edges of the window.
    setBody(body, {.side = 0, .top = 0, .bottom = 24});
    // Done after setBody, since the bar must be pinned to the viewport that now holds the body.
    m_appBar->pinTo(scrollArea());
    setBottomArea(m_actionBar, {.side = side, .top = 8, .bottom = 16});
    // The action bar keeps to the same content width as the parts above it.
    setPartWidth(m_actionBar, kPageColumnWidth);

    // The listener below is given only the toggleFavorite field of this course's state.
    const auto favorite = courseDetailsNotifierProvider(m_slug).select(
        [](const CourseDetailsState &details) { return details.toggleFavorite; });
    m_toggleFavorite = ScreenRefExtension::norvListen(
        this, container, favorite,
        NorvListenOptions<std::shared_ptr<const Course>>{
            .whenData = [this](const std::shared_ptr<const Course> &) {
                // A successful toggle makes the wishlist load again, so it shows the new mark.
                m_container.invalidate(wishlistNotifierProvider);
            }});

    // Also an enrolment started on the checkout above this page: the bar
    // follows the new state once the course has loaded again.
    m_freePayment = ScreenRefExtension::norvListen(
        this, container, freePaymentNotifierProvider,
        NorvListenOptions<std::optional<CheckoutResponse>>{
            .whenData = [this](const std::optional<CheckoutResponse> &answer) {
                // No checkout answer means there is nothing to announce.
                if (!answer)
                    return;
                SnackBars::showSuccessSnackBar(this, answer->message);
                // Invalidating this course's member rebuilds its notifier, which loads the course,
                // the lesson tree and the reviews afresh.
                m_container.invalidate(courseDetailsNotifierProvider(m_slug));
            }});

    // Every state of this course reaches apply(). The previous state is ignored, so each part is
    // handed its field again whether or not that field changed.
    m_state = container.listen(
        courseDetailsNotifierProvider(m_slug),
        [this](const CourseDetailsState *, const CourseDetailsState &details) { apply(details); }, true);
}

CourseDetailsScreen::~CourseDetailsScreen()
{
    // The subscriptions end in the body, before any member or child widget is torn down, so no
    // listener can call into a part that is going away.
    m_freePayment.reset();
    m_toggleFavorite.reset();
    m_state.reset();
}

void CourseDetailsScreen::apply(const CourseDetailsState &details)
{
    // The window is named after the course once it is known.
    if (const auto *course = details.course.valueOrNull(); course && *course)
        setWindowTitle((*course)->name);
    // The app bar, header, details section and action bar all take the course; the lessons take
    // the tree and the reviews take the review page.
    m_appBar->setValue(details.course);
    m_header->setValue(details.course);
    m_details->setValue(details.course);
    m_lessons->setValue(details.sections);
    m_reviews->setValue(details.reviews);
    m_actionBar->setValue(details.course);
}

void CourseDetailsScreen::requestBack()
{
    std::shared_ptr<AppRouter> router = m_container.read(appRouterProvider);
    if (router->canPop())
        router->pop();
    else
        router->go(QStringLiteral("/main"));
}
