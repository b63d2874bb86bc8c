/*
 * The empty-favourites view: an SVG icon with a title and a description, which are passed as
 * AppLocalizations member functions rather than as fixed text.
 */
#include "features/wishlist/presentation/widgets/empty_wishlist_view.h"

#include "generated/l10n/app_localizations.h"

EmptyWishlistView::EmptyWishlistView(QWidget *parent)
    : EmptyStateView(QStringLiteral("assets/icons/empty_wishlist.svg"), &AppLocalizations::wishlistScreenEmptyViewTitle,
                     &AppLocalizations::wishlistScreenEmptyViewDescription, parent)
{
    setObjectName(QStringLiteral("emptyWishlistView"));
}
