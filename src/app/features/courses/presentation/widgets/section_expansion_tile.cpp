/*
 * Builds a collapsible section of a lesson list: a clickable header with the title and a plus or
 * minus icon, over a body that holds either fixed row widgets or a LazyRows that makes rows on
 * demand. Both constructors lead into build, which wires the header's tap to setExpanded.
 * setExpanded flips the body's visibility and the icon, then emits expansionChanged.
 * SectionExpansionStates makes each tile with its open state taken from a shared map keyed by
 * section id. It hooks the tile's signal so that later changes are written back into that map.
 */
#include "features/courses/presentation/widgets/section_expansion_tile.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "core/design_system/app_theme.h"
#include "core/widgets/app_icon.h"
#include "core/utils/shown_text.h"
#include "core/widgets/app_text.h"
#include "core/widgets/tap_area.h"
#include "features/courses/presentation/widgets/lazy_rows.h"

namespace {

const QString kSectionExpandedIcon = QStringLiteral("assets/icons/remove.svg");
const QString kSectionCollapsedIcon = QStringLiteral("assets/icons/add.svg");

// The title row: a click anywhere on it toggles the tile.
class SectionTileHeader final : public TapArea {
public:
    explicit SectionTileHeader(std::function<void()> onClick) : TapArea(std::move(onClick)) {}
};

} // namespace

SectionExpansionTile::SectionExpansionTile(const QString &title, const QList<QWidget *> &children,
                                           bool initiallyExpanded, QWidget *parent)
    : QWidget(parent), m_isExpanded(initiallyExpanded)
{
    auto *body = new QWidget;
    auto *rows = new QVBoxLayout(body);
    // This gives 8 pixels between rows and 8 under the last one, matching the 8 spacing and 8
    // bottom padding passed to the LazyRows body.
    rows->setContentsMargins(0, 0, 0, 8);
    rows->setSpacing(8);
    for (QWidget *child : children)
        rows->addWidget(child);
    build(title, body);
}

SectionExpansionTile::SectionExpansionTile(const QString &title, int rowCount, RowBuilder buildRow,
                                           bool initiallyExpanded, QWidget *parent)
    : QWidget(parent), m_isExpanded(initiallyExpanded)
{
    build(title, new LazyRows(rowCount, std::move(buildRow), 8, 8));
}

void SectionExpansionTile::build(const QString &title, QWidget *body)
{
    setObjectName(QStringLiteral("sectionExpansionTile"));
    // The header gets its parent when build's layout adds it to this tile, so the captured this
    // outlives the header that calls it.
    m_header = new SectionTileHeader([this] { setExpanded(!m_isExpanded); });
    m_header->setObjectName(QStringLiteral("sectionHeader"));
    auto *headerRow = new QHBoxLayout(m_header);
    headerRow->setContentsMargins(0, 12, 0, 12);
    headerRow->setSpacing(8);
    m_title = appText(AppTextStyle::workSans14pxBold(), m_header);
    m_title->setObjectName(QStringLiteral("sectionTitle"));
    m_title->setText(shownText(title));
    headerRow->addWidget(m_title, 1);
    m_indicator = AppIcon::asset(m_isExpanded ? kSectionExpandedIcon : kSectionCollapsedIcon, 20, AppTheme::colors().black());
    m_indicator->setObjectName(QStringLiteral("sectionIndicator"));
    headerRow->addWidget(m_indicator, 0, Qt::AlignVCenter);

    m_body = body;
    m_body->setObjectName(QStringLiteral("sectionBody"));
    // A closed tile starts with its body hidden, so a LazyRows body makes no rows until it is
    // opened, because its fill returns while not visible.
    m_body->setVisible(m_isExpanded);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_header);
    column->addWidget(m_body);
}

void SectionExpansionTile::setExpanded(bool expanded)
{
    // Setting the current state again does nothing and emits no signal, so the remembered map is
    // not written for a non-change.
    if (expanded == m_isExpanded)
        return;
    m_isExpanded = expanded;
    m_body->setVisible(expanded);
    m_indicator->setPath(expanded ? kSectionExpandedIcon : kSectionCollapsedIcon);
    emit expansionChanged(expanded);
}

QString SectionExpansionTile::title() const
{
    return m_title->text();
}

bool SectionExpansionStates::expanded(qint64 sectionId, bool initiallyExpanded) const
{
    const auto known = m_expanded->find(sectionId);
    // An id never toggled falls back to initiallyExpanded. For example, an unseen section 7 with
    // true shows open; once the user closes it, later builds show it closed.
    return known != m_expanded->end() ? known->second : initiallyExpanded;
}

void SectionExpansionStates::remember(SectionExpansionTile *tile, qint64 sectionId) const
{
    // The tile is the connection's context, so the hook ends when the tile is destroyed. The
    // lambda holds the shared map, which lives on through any copy of the states.
    QObject::connect(tile, &SectionExpansionTile::expansionChanged, tile,
                     [memory = m_expanded, sectionId](bool open) { (*memory)[sectionId] = open; });
}

SectionExpansionTile *SectionExpansionStates::tile(qint64 sectionId, const QString &title,
                                                   const QList<QWidget *> &children, bool initiallyExpanded,
                                                   QWidget *parent) const
{
    auto *tile = new SectionExpansionTile(title, children, expanded(sectionId, initiallyExpanded), parent);
    remember(tile, sectionId);
    return tile;
}

SectionExpansionTile *SectionExpansionStates::tile(qint64 sectionId, const QString &title, int rowCount,
                                                   SectionExpansionTile::RowBuilder buildRow,
                                                   bool initiallyExpanded, QWidget *parent) const
{
    auto *tile = new SectionExpansionTile(title, rowCount, std::move(buildRow), expanded(sectionId, initiallyExpanded),
                                          parent);
    remember(tile, sectionId);
    return tile;
}
