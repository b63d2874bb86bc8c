/*
 * Builds the two empty-search views on EmptyStateView, passing the picture and member pointers to
 * the plain or filtered title and description. The filtered view also makes an outlined button
 * that runs the caller's `onClear` and relabels it whenever the locale changes.
 */
#include "features/search/presentation/widgets/empty_search_view.h"

#include <QEvent>

#include "core/widgets/app_buttons.h"
#include "generated/l10n/app_localizations.h"

namespace {
const QString kEmptySearchPicture = QStringLiteral("assets/icons/empty_search.svg");
}

EmptySearchView::EmptySearchView(QWidget *parent)
    : EmptyStateView(kEmptySearchPicture, &AppLocalizations::searchScreenEmptyViewTitle,
                     &AppLocalizations::searchScreenEmptyViewDescription, parent)
{
    setObjectName(QStringLiteral("emptySearchView"));
}

EmptySearchView::EmptySearchView(std::function<void()> onClear, QWidget *parent)
    : EmptyStateView(kEmptySearchPicture, &AppLocalizations::searchScreenFilteredEmptyViewTitle,
                     &AppLocalizations::searchScreenFilteredEmptyViewDescription, parent)
{
    setObjectName(QStringLiteral("emptySearchView"));
    m_clear = new AppOutlinedButton(AppLocalizations::of(locale()).searchScreenClearFiltersButtonLabel(),
                                    std::move(onClear));
    m_clear->setObjectName(QStringLiteral("clearFilterButton"));
    m_clear->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    addAction(m_clear);
}

void EmptySearchView::changeEvent(QEvent *event)
{
    EmptyStateView::changeEvent(event);
    // Only the filtered view has a button; in the plain view m_clear stays null and nothing is
    // relabelled.
    if (event->type() == QEvent::LocaleChange && m_clear)
        m_clear->setText(AppLocalizations::of(locale()).searchScreenClearFiltersButtonLabel());
}
