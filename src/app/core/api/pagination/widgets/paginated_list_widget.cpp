/*
 * Builds a paged list screen: a search bar or caller-built header on top, then a stack showing the
 * lazy item view, a loading widget or a placeholder for empty and error states. applyShape turns a
 * Shape into the page shown, the item count and the footer's form. buildItem, buildEmpty,
 * loadMore, search, resetProvider and refreshList supply the data and actions. More items are
 * asked for when scrolling nears the end or when the items do not fill the view, always through
 * one queued call per turn. Search edits start a clock timer that runs search with the field text.
 */
#include "core/api/pagination/widgets/paginated_list_widget.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/api/pagination/widgets/custom_search_bar_widget.h"
#include "core/api/pagination/widgets/refresh_trigger.h"
#include "core/api/widgets/app_error_widget.h"
#include "core/api/widgets/loading_widget.h"
#include "core/design_system/app_text_style.h"
#include "core/design_system/app_theme.h"
#include "core/widgets/accessibility.h"
#include "core/widgets/app_icon.h"
#include "generated/l10n/app_localizations.h"
#include "state/clock_provider.h"

PaginatedListWidgetBase::PaginatedListWidgetBase(state::Container &container, Settings settings, QWidget *parent)
    : QWidget(parent), m_clock(container.read(state::clockProvider)) {
    auto *column = new QVBoxLayout(this);
    m_column = column;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The built-in search bar, 56 high, pinned above the items.
    m_searchBar = new QWidget(this);
    m_searchBar->setObjectName(QStringLiteral("paginatedListSearchBar"));
    m_searchBar->setFixedHeight(56);
    // Made without a parent; the search bar's layout takes it in as one of its actions.
    m_clear = new QToolButton;
    m_clear->setObjectName(QStringLiteral("clearSearchButton"));
    Accessibility::setToolTip(m_clear, [](const AppLocalizations &texts) { return texts.a11yClearLabel(); });
    m_clear->setAutoRaise(true);
    m_clear->setCursor(Qt::PointingHandCursor);
    m_clear->setIcon(QIcon(assetResourcePath(QStringLiteral("assets/icons/close.svg"))));
    m_clear->setIconSize(QSize(20, 20));
    m_clear->setVisible(false);
    m_searchField = new CustomSearchBarWidget(
        AppIcon::asset(QStringLiteral("assets/icons/search.svg"), 24, AppTheme::colors().gray650()),
        [this](const QString &text) { onSearchTextChanged(text); }, {m_clear},
        AppLocalizations::of(locale()).commonSearchHintText(), m_searchBar);
    auto *barLayout = new QVBoxLayout(m_searchBar);
    barLayout->setContentsMargins(16, 0, 16, 0);
    barLayout->addWidget(m_searchField, 0, Qt::AlignVCenter);
    connect(m_clear, &QToolButton::clicked, this, [this] {
        // clear() from code emits no textEdited, so the handler is called by hand.
        searchField()->clear();
        onSearchTextChanged(QString());
    });

    if (settings.headerBuilder) {
        const QList<QWidget *> header = settings.headerBuilder(m_searchBar);
        // The header builder decides whether the search bar appears; when it is not among the
        // returned widgets, the bar stays hidden.
        if (!header.contains(m_searchBar)) m_searchBar->hide();
        if (settings.headerScrolls && !header.isEmpty()) {
            // The pieces are wrapped in one widget so placeHeader can move them into the view,
            // where they scroll with the items.
            m_scrollingHeader = new QWidget(this);
            m_scrollingHeader->setObjectName(QStringLiteral("paginatedListHeader"));
            auto *pieces = new QVBoxLayout(m_scrollingHeader);
            pieces->setContentsMargins(0, 0, 0, 0);
            pieces->setSpacing(0);
            for (QWidget *view : header)
                pieces->addWidget(view);
            column->addWidget(m_scrollingHeader);
        } else {
            for (QWidget *view : header)
                column->addWidget(view);
        }
        if (!header.contains(m_searchBar)) m_searchBar->setParent(this);
    } else {
        column->addWidget(m_searchBar);
    }

    m_stack = new QStackedLayout;
    // Stretch 1: the stack takes all the height below the header.
    column->addLayout(m_stack, 1);

    m_view = new LazyItemView(this);
    m_view->setHorizontalPadding(static_cast<int>(std::round(settings.horizontalPadding)));
    m_view->setGrid(settings.gridDelegate);
    m_view->setSeparator(std::move(settings.separator), 16);
    m_view->setBuilder([this](int index) { return buildItem(index); });
    // The footer's retry asks for the failed page again, as the next scroll
    // to the end does; later, as its button may be inside what the new
    // state replaces.
    m_footer = new AsyncPaginatedWidget([this] { requestLoadMore(); });
    // Owned by the view from here on.
    m_view->setFooter(m_footer);
    m_stack->addWidget(m_view);

    m_loading = new LoadingWidget(this);
    m_stack->addWidget(m_loading);
    m_placeholderHost = new QWidget(this);
    auto *hostLayout = new QVBoxLayout(m_placeholderHost);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_placeholderHost);
    // The loading page shows until the first applyShape.
    m_stack->setCurrentWidget(m_loading);

    connect(m_view, &LazyItemView::scrolled, this, [this](int position, int maximum) {
        // A position past loadMoreAt of the range asks for more: at a loadMoreAt of 0.8 and a
        // maximum of 2000, from 1600 on.
        if (m_shape.body == Body::items && position >= loadMoreAt * maximum) requestLoadMore();
    });
    // Each layout pass may leave the items short of the view, so the fill is checked again.
    connect(m_view, &LazyItemView::laidOut, this, [this] { scheduleFillCheck(); });
    m_refresh = new RefreshTrigger(this, m_view, [this] { return refreshList(); });
}

// A header held by the view is a child of its viewport, so it goes with it.
PaginatedListWidgetBase::~PaginatedListWidgetBase() = default;

void PaginatedListWidgetBase::placeHeader(bool withItems) {
    // The header goes inside the view only while items show; the empty, error and loading pages
    // keep it in the column above the stack.
    if (!m_scrollingHeader || m_headerWithItems == withItems) return;
    m_headerWithItems = withItems;
    if (withItems) {
        m_column->removeWidget(m_scrollingHeader);
        m_view->setHeader(m_scrollingHeader);
    } else {
        m_view->setHeader(nullptr);
        m_scrollingHeader->setParent(this);
        // Index 0 puts it back at the top of the column.
        m_column->insertWidget(0, m_scrollingHeader);
        m_scrollingHeader->show();
    }
}

QAction *PaginatedListWidgetBase::refreshAction() const {
    return m_refresh->action();
}

bool PaginatedListWidgetBase::refreshing() const {
    return m_refresh->running();
}

QLineEdit *PaginatedListWidgetBase::searchField() const {
    return m_searchField->controller();
}

QString PaginatedListWidgetBase::fieldText() const {
    return searchField()->text();
}

void PaginatedListWidgetBase::applyShape(const Shape &shape) {
    const Body before = m_shape.body;
    m_shape = shape;
    placeHeader(shape.body == Body::items);
    switch (shape.body) {
    case Body::items:
        // Only new items appended to a list already shown keep their widgets; any other change
        // builds the list again.
        if (shape.keepsShown && before == Body::items)
            m_view->growItems(shape.count);
        else
            m_view->resetItems(shape.count);
        m_stack->setCurrentWidget(m_view);
        setPlaceholder(nullptr);
        break;
    case Body::empty: {
        m_view->resetItems(0);
        QWidget *view = buildEmpty(fieldText());
        if (!view) {
            // Used when buildEmpty gives nothing; the text is fixed and not localized.
            auto *label = new QLabel(QStringLiteral("No data available"));
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(Qt::AlignCenter);
            label->setFont(AppTextStyle::workSans16pxSemibold().font());
            view = label;
        }
        setPlaceholder(view);
        m_stack->setCurrentWidget(m_placeholderHost);
        break;
    }
    case Body::loading:
        m_view->resetItems(0);
        setPlaceholder(nullptr);
        m_stack->setCurrentWidget(m_loading);
        break;
    case Body::error:
        m_view->resetItems(0);
        // The same error already on screen keeps its widget, so a repeated shape does not replace
        // the button in use.
        if (!m_placeholder || m_shownError != shape.error) {
            // The retry resets the provider later: its button is replaced by
            // what that reset shows.
            setPlaceholder(new AppErrorWidget(shape.error, [this] {
                QMetaObject::invokeMethod(
                    this, [this] { resetProvider(); }, Qt::QueuedConnection);
            }));
            m_shownError = shape.error;
        }
        m_stack->setCurrentWidget(m_placeholderHost);
        break;
    }
    // Forgotten so the same error, shown again later, gets a new widget.
    if (shape.body != Body::error) m_shownError = nullptr;
    m_footer->setForm(shape.footer);
    m_view->requestLayout();
    scheduleFillCheck();
}

void PaginatedListWidgetBase::setPlaceholder(QWidget *view) {
    if (m_placeholder) {
        m_placeholder->hide();
        // Deleted later: the retry click that led here may still be running inside it.
        m_placeholder->deleteLater();
    }
    m_placeholder = view;
    if (view) m_placeholderHost->layout()->addWidget(view);
}

void PaginatedListWidgetBase::onSearchTextChanged(const QString &text) {
    // The clear button follows the text even when the search itself does not change.
    m_clear->setVisible(!text.isEmpty());
    if (text == m_searchText) return;
    m_searchText = text;
    // Rows and the empty view are worded by the search text.
    if (m_shape.body == Body::items) m_view->resetItems(m_view->count());
    if (m_shape.body == Body::empty) applyShape(m_shape);
    // search runs with the field text as it is when the timer fires, not with the text of this
    // edit.
    m_debounce = m_clock->start(searchDebounce, false, [this] { search(fieldText()); });
}

void PaginatedListWidgetBase::requestLoadMore() {
    // One queued call at a time; further requests before it runs are dropped.
    if (m_loadMorePosted) return;
    m_loadMorePosted = true;
    // Never from inside a state listener or a layout pass.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_loadMorePosted = false;
            loadMore();
        },
        Qt::QueuedConnection);
}

void PaginatedListWidgetBase::scheduleFillCheck() {
    if (m_fillCheckPosted) return;
    m_fillCheckPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_fillCheckPosted = false;
            fillCheck();
        },
        Qt::QueuedConnection);
}

// While the items do not fill the view no scroll can reach the end, so the
// next page is asked for now, as scrolling would have.
void PaginatedListWidgetBase::fillCheck() {
    if (!isVisible() || !m_shape.canLoadMore) return;
    // An empty page may still have pages to load, so it asks for them as well.
    if (m_shape.body != Body::items && m_shape.body != Body::empty) return;
    // A hidden or unsized view cannot tell whether the items fill it.
    if (m_view->viewport()->height() <= 0) return;
    // A scrolling list reaches the end by scrolling, which the scrolled signal already handles.
    if (m_shape.body == Body::items && m_view->verticalScrollBar()->maximum() > 0) return;
    requestLoadMore();
}

void PaginatedListWidgetBase::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    scheduleFillCheck();
}

void PaginatedListWidgetBase::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LocaleChange)
        m_searchField->setHintText(AppLocalizations::of(locale()).commonSearchHintText());
}

void PaginatedListWidgetBase::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    scheduleFillCheck();
}
