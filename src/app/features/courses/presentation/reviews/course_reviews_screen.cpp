/*
 * Builds a course's review screen. The app bar holds a localized title and the body holds a
 * paginated list fed by the slug-keyed review notifier. Each review is rendered by
 * CourseReviewItem with the shared image cache. When the args allow writing, a write button is
 * created as a direct child of the screen, outside any layout. placeWriteButton positions it by
 * hand on resize, on text change and on layout direction change.
 */
#include "features/courses/presentation/reviews/course_reviews_screen.h"

#include <QEvent>
#include <QLabel>

#include "core/api/pagination/widgets/paginated_list_widget.h"
#include "core/design_system/app_theme.h"
#include "core/routes/app_router.h"
#include "core/widgets/app_app_bar.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_icon.h"
#include "core/widgets/app_text.h"
#include "core/widgets/image_cache.h"
#include "features/courses/presentation/reviews/course_reviews_notifiers.h"
#include "features/courses/presentation/widgets/course_review_item.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"

namespace {

// This is the gap between the floating button and the screen's bottom and side edges.
constexpr int kFloatMargin = 16;

} // namespace

CourseReviewsScreen::CourseReviewsScreen(state::Container &container, const CourseReviewsArgs &args, QWidget *parent)
    : ScreenFrame(parent), m_container(container), m_slug(args.slug), m_images(container.read(imageCacheProvider)),
      m_title(appText(AppTextStyle::workSans16pxSemibold(), nullptr, {.wordWrap = false}))
{
    setObjectName(QStringLiteral("courseReviewsScreen"));
    setAppBar(new AppAppBar(container, m_title, true));

    PaginatedListOptions<std::shared_ptr<const CourseReview>> options;
    // Returns no widgets, so the list has no header.
    options.headerBuilder = [](QWidget *) { return QList<QWidget *>(); };
    m_list = new ReviewList(
        container, courseReviewsNotifierProvider(m_slug),
        [this](QWidget *, const std::shared_ptr<const CourseReview> &review, int, const QString &) -> QWidget * {
            return new CourseReviewItem(m_images.get(), review);
        },
        std::move(options));
    m_list->setObjectName(QStringLiteral("courseReviews"));
    // The list fills the width with no side margin and gets no extra scrolling from the frame.
    setBody(m_list, {.side = 0, .top = 8, .bottom = 8}, Scrolling::None);

    if (args.canWriteReview) {
        m_write = AppFilledButton::withIcon(
            QString(), AppIcon::asset(QStringLiteral("assets/icons/pen_outline_write.svg"), 18, AppTheme::colors().white()),
            [this] { (void)m_container.read(appRouterProvider)->push(QStringLiteral("/course_write_review"), m_slug); },
            this);
        m_write->setObjectName(QStringLiteral("writeReview"));
        // Raising it keeps it above the body, which is added before it.
        m_write->raise();
    }
    retranslate();
}

void CourseReviewsScreen::placeWriteButton()
{
    if (!m_write)
        return;
    const QSize size = m_write->sizeHint();
    // Floats over the list at the bottom, on the reading-end side.
    const int x = layoutDirection() == Qt::RightToLeft ? kFloatMargin : width() - size.width() - kFloatMargin;
    m_write->setGeometry(x, height() - size.height() - kFloatMargin, size.width(), size.height());
    // Raised again in case children were added over it since.
    m_write->raise();
}

void CourseReviewsScreen::resizeEvent(QResizeEvent *event)
{
    ScreenFrame::resizeEvent(event);
    // The geometry is read after the base has handled the new size.
    placeWriteButton();
}

void CourseReviewsScreen::retranslate()
{
    const AppLocalizations &texts = AppLocalizations::of(locale());
    m_title->setText(texts.courseReviewsScreenAppBarTitle());
    if (m_write) {
        m_write->setText(texts.courseReviewsScreenWriteReviewButtonLabel());
        // The label changes the size hint, so the button is placed again.
        placeWriteButton();
    }
}

void CourseReviewsScreen::changeEvent(QEvent *event)
{
    ScreenFrame::changeEvent(event);
    if (event->type() == QEvent::LocaleChange)
        retranslate();
    else if (event->type() == QEvent::LayoutDirectionChange)
        placeWriteButton();
}
