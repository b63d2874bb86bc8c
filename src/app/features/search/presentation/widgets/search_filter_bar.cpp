/*
 * Builds the search row. A search field restarts a debounce timer on the injected clock at each
 * text change. Next to it sits a filter button with a centred icon and a small dot that marks an
 * active filter. When the timer fires, onSearch gets the field's text as it is at that moment. The
 * dot moves to the other corner when the layout direction changes, and the field's hint is re-read
 * when the locale changes.
 */
#include "features/search/presentation/widgets/search_filter_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>

#include "core/api/pagination/widgets/custom_search_bar_widget.h"
#include "core/design_system/app_theme.h"
#include "core/widgets/app_icon.h"
#include "core/widgets/accessibility.h"
#include "generated/l10n/app_localizations.h"

namespace {

constexpr int kSfbButtonSize = 45;
constexpr int kSfbMarkSize = 10;
constexpr int kSfbMarkInset = 6;

// A primary dot ringed in white, so it stands out where it overlaps the icon.
class SfbMark final : public QWidget {
public:
    explicit SfbMark(QWidget *parent) : QWidget(parent)
    {
        setFixedSize(kSfbMarkSize, kSfbMarkSize);
        // Clicks pass through the dot to the filter button under it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(AppTheme::colors().white(), 2));
        painter.setBrush(AppTheme::primary());
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
};

} // namespace

SearchFilterBar::SearchFilterBar(std::shared_ptr<state::Clock> clock, std::function<void(const QString &)> onSearch,
                                 std::function<void()> onFilter, QWidget *parent)
    : QWidget(parent), m_clock(std::move(clock)), m_onSearch(std::move(onSearch)), m_filter(new QToolButton(this)),
      m_mark(new SfbMark(m_filter))
{
    setObjectName(QStringLiteral("searchFilterBar"));
    setFixedHeight(64);
    auto *search = new CustomSearchBarWidget(
        AppIcon::asset(QStringLiteral("assets/icons/search.svg"), 24, AppTheme::colors().gray650()),
        [this](const QString &) {
            // Assigning the new timer to m_debounce drops the pending one. Only a change followed
            // by 500 quiet ms reaches onSearch.
            m_debounce = m_clock->start(debounce, false, [this] { m_onSearch(m_field->text()); });
        },
        {}, QString(), this);
    // The change callback reads m_field only from inside the timer, so it is set by the time that
    // runs.
    m_field = search->controller();
    m_field->setObjectName(QStringLiteral("searchField"));

    m_filter->setObjectName(QStringLiteral("filterButton"));
    Accessibility::setToolTip(m_filter, [](const AppLocalizations &texts) { return texts.filterBottomSheetTitle(); });
    m_filter->setAutoRaise(true);
    m_filter->setCursor(Qt::PointingHandCursor);
    m_filter->setFixedSize(kSfbButtonSize, kSfbButtonSize);
    AppIcon *filterIcon = AppIcon::asset(QStringLiteral("assets/icons/prime_filter.svg"), 28, AppTheme::primary());
    filterIcon->setParent(m_filter);
    // The icon is a child placed by hand, not by a layout. A 28×28 hint in the 45-pixel button
    // puts it at (8, 8).
    filterIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    filterIcon->move((kSfbButtonSize - filterIcon->sizeHint().width()) / 2,
                     (kSfbButtonSize - filterIcon->sizeHint().height()) / 2);
    m_mark->setObjectName(QStringLiteral("filterActiveMark"));
    m_mark->hide();
    // The icon was made a child of the button after the dot, so it would cover the dot unless the
    // dot is raised.
    m_mark->raise();
    placeMark();
    connect(m_filter, &QToolButton::clicked, this, [onFilter = std::move(onFilter)] {
        if (onFilter)
            onFilter();
    });

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(8);
    row->addWidget(search, 1, Qt::AlignVCenter);
    row->addWidget(m_filter, 0, Qt::AlignVCenter);
    // Sets the hint once here; changeEvent repeats it on each locale change.
    retranslate();
}

void SearchFilterBar::setFilterActive(bool active)
{
    m_mark->setVisible(active);
}

void SearchFilterBar::placeMark()
{
    // In left-to-right the dot's left edge is 45 − 6 − 10 = 29, which leaves a 6-pixel inset from
    // the far corner. In right-to-left it sits 6 pixels from the left.
    const int x = layoutDirection() == Qt::RightToLeft ? kSfbMarkInset : kSfbButtonSize - kSfbMarkInset - kSfbMarkSize;
    m_mark->move(x, kSfbMarkInset);
}

void SearchFilterBar::retranslate()
{
    const AppLocalizations &texts = AppLocalizations::of(locale());
    Accessibility::setHint(m_field, texts.searchScreenSearchInputfieldHintText());
}

void SearchFilterBar::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LocaleChange)
        retranslate();
    else if (event->type() == QEvent::LayoutDirectionChange)
        placeMark();
}
