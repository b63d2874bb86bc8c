#include "features/search/presentation/widgets/empty_search_view.h"

#include "generated/l10n/app_localizations.h"

EmptySearchView::EmptySearchView(QWidget *parent)
    : EmptyStateView(QStringLiteral("assets/icons/empty_search.svg"), &AppLocalizations::searchScreenEmptyViewTitle,
                     &AppLocalizations::searchScreenEmptyViewDescription, parent)
{
    setObjectName(QStringLiteral("emptySearchView"));
}
