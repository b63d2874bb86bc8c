#include "features/search/presentation/widgets/search_filter_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

#include "core/api/pagination/widgets/custom_search_bar_widget.h"
#include "core/design_system/app_theme.h"
#include "core/widgets/app_icon.h"
#include "generated/l10n/app_localizations.h"

SearchFilterBar::SearchFilterBar(std::shared_ptr<state::Clock> clock, std::function<void(const QString &)> onSearch,
                                 std::function<void()> onFilter, QWidget *parent)
    : QWidget(parent), m_clock(std::move(clock)), m_onSearch(std::move(onSearch)), m_filter(new QToolButton(this))
{
    setObjectName(QStringLiteral("searchFilterBar"));
    setFixedHeight(64);
    auto *search = new CustomSearchBarWidget(
        AppIcon::asset(QStringLiteral("assets/icons/search.svg"), 24, AppTheme::colors().gray650()),
        [this](const QString &) {
            m_debounce = m_clock->start(debounce, false, [this] { m_onSearch(m_field->text()); });
        },
        {}, QString(), this);
    m_field = search->controller();
    m_field->setObjectName(QStringLiteral("searchField"));

    m_filter->setObjectName(QStringLiteral("filterButton"));
    m_filter->setAutoRaise(true);
    m_filter->setCursor(Qt::PointingHandCursor);
    m_filter->setFixedSize(45, 45);
    AppIcon *filterIcon = AppIcon::asset(QStringLiteral("assets/icons/prime_filter.svg"), 28, AppTheme::primary());
    filterIcon->setParent(m_filter);
    filterIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    filterIcon->move((45 - filterIcon->sizeHint().width()) / 2, (45 - filterIcon->sizeHint().height()) / 2);
    connect(m_filter, &QToolButton::clicked, this, [onFilter = std::move(onFilter)] {
        if (onFilter)
            onFilter();
    });

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(8);
    row->addWidget(search, 1, Qt::AlignVCenter);
    row->addWidget(m_filter, 0, Qt::AlignVCenter);
    retranslate();
}

void SearchFilterBar::retranslate()
{
    m_field->setPlaceholderText(AppLocalizations::of(locale()).searchScreenSearchInputfieldHintText());
}

void SearchFilterBar::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LocaleChange)
        retranslate();
}
