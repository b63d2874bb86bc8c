/*
 * Builds the frame of a home strip. The header holds the title and, only when a callback is given,
 * a "See all" button. Below it sits either the empty view, when there are no tiles, or the tiles
 * in a padded row inside a fixed-height drag-scroll area. The strip keeps the tile list for
 * items(). seeAllButton is a free function, so the course sections can use the same button as a
 * tile.
 */
#include "features/home/presentation/widgets/home_strip.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/widgets/accessibility.h"
#include "core/design_system/app_theme.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_text.h"
#include "core/widgets/horizontal_drag_scroll_area.h"
#include "features/home/presentation/widgets/home_section_empty_view.h"
#include "generated/l10n/app_localizations.h"

namespace {

constexpr int kStripTileGap = 12;
constexpr int kStripSide = 16;

} // namespace

// The section name goes only into the accessible name; the visible label is the shared "See all"
// text.
AppTextButton *seeAllButton(std::function<void()> onPressed, const QLocale &locale, const QString &section,
                             QWidget *parent)
{
    TextStyle style = AppTextStyle::workSans14pxMedium();
    auto *button = new AppTextButton(AppLocalizations::of(locale).commonSeeAllButtonLabel(), std::move(onPressed),
                                     style.withColor(AppTheme::colors().primary()), parent);
    button->setObjectName(QStringLiteral("seeAllButton"));
    // Each strip's says which section it opens.
    Accessibility::setName(button, [section](const AppLocalizations &texts) { return texts.a11ySeeAllNamed(section); });
    return button;
}

HomeStrip::HomeStrip(const QString &title, std::function<void()> onSeeAll, QList<QWidget *> tiles, int rowHeight,
                     QWidget *parent)
    : QWidget(parent), m_items(std::move(tiles))
{
    setObjectName(QStringLiteral("homeStrip"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(8);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(kStripSide, 0, kStripSide, 0);
    m_title = appText(AppTextStyle::workSans16pxSemibold(), this, {.wordWrap = false});
    m_title->setObjectName(QStringLiteral("homeStripTitle"));
    m_title->setText(title);
    header->addWidget(m_title, 1);
    if (onSeeAll) {
        // The leading `::` reaches the free function, because inside the class the member
        // seeAllButton() hides it.
        m_seeAll = ::seeAllButton(std::move(onSeeAll), locale(), title, this);
        header->addWidget(m_seeAll);
    }
    column->addLayout(header);

    // The early return leaves m_row null and never uses rowHeight, so an empty strip is only its
    // header and the empty view.
    if (m_items.isEmpty()) {
        m_empty = new HomeSectionEmptyView(this);
        column->addWidget(m_empty);
        return;
    }
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(kStripSide, 0, kStripSide, 0);
    row->setSpacing(kStripTileGap);
    for (QWidget *tile : m_items)
        row->addWidget(tile);
    row->addStretch(1);
    // The row's own height, or more where a tile's lines need more (an
    // Arabic title's line is far taller than an English one's): a tile
    // squeezed below its least height cuts their letters.
    for (const QWidget *tile : std::as_const(m_items))
        rowHeight = std::max(rowHeight, tile->minimumSizeHint().height());
    // Content and area get the same fixed height so the row neither stretches nor shrinks with the
    // page. For example, a 152 px row with a tile whose least height is 170 px becomes 170 px.
    content->setFixedHeight(rowHeight);
    m_row = new HorizontalDragScrollArea(content, this);
    m_row->setObjectName(QStringLiteral("homeStripRow"));
    m_row->setAccessibleName(title);
    m_row->setFixedHeight(rowHeight);
    column->addWidget(m_row);
}

QString HomeStrip::title() const
{
    return m_title->text();
}
