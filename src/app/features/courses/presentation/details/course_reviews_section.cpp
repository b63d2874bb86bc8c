/*
 * Shows the first reviews of a course inside an async state view, under a localised heading, with
 * a way to the full list. setValue passes the reviews value to the view. build renders the
 * heading, then either the empty note or up to kShownReviews review items, and adds a See all
 * button when the page's perPage is below its total. Pressing that button pushes the reviews route
 * for this slug.
 */
#include "features/courses/presentation/details/course_reviews_section.h"

#include <QEvent>
#include <QPointer>
#include <QVBoxLayout>

#include "core/api/widgets/async_state_widget.h"
#include "core/design_system/app_theme.h"
#include "core/routes/app_router.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/image_cache.h"
#include "features/courses/models/course_reviews_args.h"
#include "features/courses/presentation/details/course_details_notifier.h"
#include "features/courses/presentation/widgets/course_review_item.h"
#include "features/courses/presentation/details/empty_reviews_widget.h"
#include "features/courses/presentation/details/translated_label.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"

namespace {

// "See all" in the primary colour, following the language.
class ReviewsSeeAllButton final : public QWidget {
public:
    // The label is taken from the widget's locale when the button is built and set again on each
    // LocaleChange, so it follows a language switch.
    explicit ReviewsSeeAllButton(std::function<void()> onPressed)
    {
        m_button = new AppTextButton(AppLocalizations::of(locale()).commonSeeAllButtonLabel(), std::move(onPressed),
                                     AppTextStyle::workSans14pxMedium().withColor(AppTheme::primary()));
        m_button->setObjectName(QStringLiteral("seeAllReviews"));
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 4, 0, 0);
        layout->addWidget(m_button, 0, Qt::AlignHCenter);
    }

protected:
    void changeEvent(QEvent *event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::LocaleChange) {
            m_button->setText(AppLocalizations::of(locale()).commonSeeAllButtonLabel());
            // updateGeometry lets the layout resize the button to fit a label of a different
            // length.
            m_button->updateGeometry();
        }
    }

private:
    AppTextButton *m_button;
};

} // namespace

CourseReviewsSection::CourseReviewsSection(state::Container &container, const QString &slug, QWidget *parent)
    : QWidget(parent), m_container(container), m_slug(slug)
{
    setObjectName(QStringLiteral("courseReviewsSection"));
    // Like the other details sections, retry invalidates the whole course-details provider for the
    // slug.
    m_view = new ReviewsView(
        CourseDetailsState::ReviewsValue::loading(),
        [this](const PaginatedList<std::shared_ptr<const CourseReview>> &page) { return build(page); },
        [this] { m_container.invalidate(courseDetailsNotifierProvider(m_slug)); });
    m_view->setObjectName(QStringLiteral("reviewsView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}

void CourseReviewsSection::setValue(const CourseDetailsState::ReviewsValue &reviews)
{
    m_view->setValue(reviews);
}

AppTextButton *CourseReviewsSection::seeAllButton() const
{
    QWidget *shown = m_view->currentView() == AsyncView::Data ? m_view->dataWidget() : nullptr;
    // The button is found by object name in the data widget. It is null in the loading or error
    // state, and whenever build added no button.
    return shown ? shown->findChild<AppTextButton *>(QStringLiteral("seeAllReviews")) : nullptr;
}

QWidget *CourseReviewsSection::build(const PaginatedList<std::shared_ptr<const CourseReview>> &page)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto *heading = new TranslatedLabel(AppTextStyle::workSans16pxSemibold(), [](const AppLocalizations &texts) {
        return texts.courseDetailsScreenReviewsLabel();
    });
    heading->setObjectName(QStringLiteral("reviewsHeading"));
    column->addWidget(heading);
    if (page.isEmpty()) {
        column->addWidget(new EmptyReviewsWidget);
        return box;
    }
    ImageCache *cache = m_container.read(imageCacheProvider).get();
    // Both bounds apply: a page of 1 review shows one item, and a page of 10 shows kShownReviews.
    for (qsizetype i = 0; i < page.size() && i < kShownReviews; ++i)
        column->addWidget(new CourseReviewItem(cache, page[i]));
    // With perPage 10 and total 10 no button shows; with total 11 it does.
    if (page.meta().perPage < page.meta().total)
        column->addWidget(new ReviewsSeeAllButton([this] { seeAll(); }));
    return box;
}

void CourseReviewsSection::seeAll()
{
    (void)m_container.read(appRouterProvider)->push(QStringLiteral("/course_reviews"), CourseReviewsArgs{m_slug, false});
}
