/*
 * Shows a home section's universities as a paged grid of cards under a localised title. The list
 * reads the universities notifier keyed by the section id. Tapping a card pushes the colleges
 * route with that university's id and name. The title is set again whenever the locale changes.
 */
#include "features/universities/presentation/universities_screen.h"

#include <QEvent>
#include <QLabel>

#include "core/api/pagination/widgets/paginated_list_widget.h"
#include "core/routes/app_router.h"
#include "core/widgets/app_app_bar.h"
#include "core/widgets/app_text.h"
#include "features/universities/models/colleges_screen_args.h"
#include "features/universities/presentation/universities_notifiers.h"
#include "features/universities/presentation/widgets/university_card_item.h"
#include "features/universities/presentation/widgets/universities_grid.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"

namespace {

using UniversityRowItem = std::shared_ptr<const University>;

} // namespace

UniversitiesScreen::UniversitiesScreen(state::Container &container, qint64 sectionId, QWidget *parent)
    : ScreenFrame(parent), m_sectionId(sectionId),
      m_title(appText(AppTextStyle::workSans20pxSemibold(), nullptr, {.wordWrap = false}))
{
    setObjectName(QStringLiteral("universitiesScreen"));
    m_title->setText(AppLocalizations::of(locale()).universitiesScreenAppBarTitle());
    setAppBar(new AppAppBar(container, m_title, true));

    // The builder and each tap handler capture the container by pointer, so the container must
    // outlive the list and its cards.
    state::Container *c = &container;
    PaginatedListWidget<UniversityRowItem>::Options options;
    options.gridDelegate = universitiesGrid();
    m_list = new PaginatedListWidget<UniversityRowItem>(
        container, universitiesNotifierProvider(sectionId),
        [c](QWidget *, const UniversityRowItem &university, int, const QString &) -> QWidget * {
            // Only the id and name are passed on; the colleges screen uses the name as its title.
            const CollegesScreenArgs args{university->id, university->name};
            return new UniversityCardItem(*c, university, [c, args] {
                // The task completes when the colleges are popped; nothing waits.
                (void)c->read(appRouterProvider)->push(QStringLiteral("/colleges"), args);
            });
        },
        std::move(options));
    m_list->setObjectName(QStringLiteral("universitiesList"));
    setBody(m_list, {.side = 0, .top = 8, .bottom = 0}, Scrolling::None);
}

// The base handler runs first, and only a locale change rewrites the title, in the new language.
void UniversitiesScreen::changeEvent(QEvent *event)
{
    ScreenFrame::changeEvent(event);
    if (event->type() == QEvent::LocaleChange)
        m_title->setText(AppLocalizations::of(locale()).universitiesScreenAppBarTitle());
}
