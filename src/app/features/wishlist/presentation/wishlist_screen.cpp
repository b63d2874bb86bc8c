/*
 * Builds the Wishlist tab: a frame whose app bar carries a title label and whose body is a
 * paginated course list fed by the wishlist notifier. Each card opens the course details through
 * the router. For as long as the screen exists, it listens to the removal notifier through
 * m_removal. The title text is set at construction and again on every locale change, through
 * retranslate().
 */
#include "features/wishlist/presentation/wishlist_screen.h"

#include <QEvent>
#include <QLabel>

#include "core/api/pagination/widgets/paginated_list_widget.h"
#include "core/extensions/screen_ref_extension.h"
#include "core/routes/app_router.h"
#include "core/widgets/app_app_bar.h"
#include "core/widgets/app_text.h"
#include "features/courses/presentation/widgets/course_card.h"
#include "features/courses/presentation/widgets/course_card_grid.h"
#include "features/wishlist/presentation/remove_course_from_wishlist_notifier.h"
#include "features/wishlist/presentation/widgets/empty_wishlist_view.h"
#include "features/wishlist/presentation/wishlist_notifier.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"

namespace {

using CourseItem = std::shared_ptr<const Course>;
using CourseList = PaginatedListWidget<CourseItem>;

// Builds the list widget. The cards capture the container by raw pointer, so the container must
// outlive the list and every card it builds.
PaginatedListWidgetBase *favourites(state::Container &container)
{
    state::Container *c = &container;
    CourseList::Options options;
    // An empty header list means the list has no header rows. When there are no favourites, the
    // wishlist's own empty view is shown and the text passed in is ignored.
    options.headerBuilder = [](QWidget *) { return QList<QWidget *>{}; };
    options.emptyBuilder = [](const QString &) -> QWidget * { return new EmptyWishlistView; };
    options.gridDelegate = courseCardGrid();
    // The heart of each card takes its course off the list.
    return new CourseList(
        container, wishlistNotifierProvider,
        [c](QWidget *, const CourseItem &course, int, const QString &) -> QWidget * {
            // Copied out so the tap handler holds only the container pointer and the slug.
            const QString slug = course->slug;
            return new CourseCard(*c, true, course, [c, slug] {
                // The task completes when the details are popped; nothing waits.
                (void)c->read(appRouterProvider)->push(QStringLiteral("/course_details"), slug);
            });
        },
        std::move(options));
}

} // namespace

WishlistScreen::WishlistScreen(state::Container &container, QWidget *parent)
    : ScreenFrame(parent), m_title(appText(AppTextStyle::workSans20pxSemibold(), nullptr, {.wordWrap = false})),
      m_list(favourites(container))
{
    setObjectName(QStringLiteral("wishlistScreen"));
    setAppBar(new AppAppBar(container, m_title, false));
    m_list->setObjectName(QStringLiteral("wishlistList"));
    setBody(m_list, {.side = 0, .top = 8, .bottom = 0}, Scrolling::None);
    m_removal = ScreenRefExtension::norvListen(this, container, removeCourseFromWishlistNotifierProvider);
    // Sets the title once here; later locale changes reach it through changeEvent.
    retranslate();
}

WishlistScreen::~WishlistScreen() = default;

void WishlistScreen::retranslate()
{
    m_title->setText(AppLocalizations::of(locale()).wishlistScreenAppBarTitle());
}

void WishlistScreen::changeEvent(QEvent *event)
{
    // The base class handles the event first. On a locale change, the title is then read again
    // from the catalogue for the new locale().
    ScreenFrame::changeEvent(event);
    if (event->type() == QEvent::LocaleChange)
        retranslate();
}
