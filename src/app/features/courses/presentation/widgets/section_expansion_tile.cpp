#include "features/courses/presentation/widgets/section_expansion_tile.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "core/design_system/app_theme.h"
#include "core/widgets/app_icon.h"
#include "core/widgets/app_text.h"

namespace {

const QString kSectionExpandedIcon = QStringLiteral("assets/icons/remove.svg");
const QString kSectionCollapsedIcon = QStringLiteral("assets/icons/add.svg");

// The title row: a click anywhere on it toggles the tile.
class SectionTileHeader final : public QWidget {
public:
    explicit SectionTileHeader(std::function<void()> onClick) : m_onClick(std::move(onClick))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onClick();
    }

private:
    std::function<void()> m_onClick;
};

} // namespace

SectionExpansionTile::SectionExpansionTile(const QString &title, const QList<QWidget *> &children,
                                           bool initiallyExpanded, QWidget *parent)
    : QWidget(parent), m_isExpanded(initiallyExpanded)
{
    setObjectName(QStringLiteral("sectionExpansionTile"));
    m_header = new SectionTileHeader([this] { setExpanded(!m_isExpanded); });
    m_header->setObjectName(QStringLiteral("sectionHeader"));
    auto *headerRow = new QHBoxLayout(m_header);
    headerRow->setContentsMargins(0, 12, 0, 12);
    headerRow->setSpacing(8);
    m_title = appText(AppTextStyle::workSans14pxBold(), m_header);
    m_title->setObjectName(QStringLiteral("sectionTitle"));
    m_title->setText(title);
    headerRow->addWidget(m_title, 1);
    m_indicator = AppIcon::asset(m_isExpanded ? kSectionExpandedIcon : kSectionCollapsedIcon, 20, AppTheme::colors().black());
    m_indicator->setObjectName(QStringLiteral("sectionIndicator"));
    headerRow->addWidget(m_indicator, 0, Qt::AlignVCenter);

    m_body = new QWidget;
    m_body->setObjectName(QStringLiteral("sectionBody"));
    auto *rows = new QVBoxLayout(m_body);
    rows->setContentsMargins(0, 0, 0, 8);
    rows->setSpacing(8);
    for (QWidget *child : children)
        rows->addWidget(child);
    m_body->setVisible(m_isExpanded);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_header);
    column->addWidget(m_body);
}

void SectionExpansionTile::setExpanded(bool expanded)
{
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

SectionExpansionTile *SectionExpansionStates::tile(qint64 sectionId, const QString &title,
                                                   const QList<QWidget *> &children, bool initiallyExpanded,
                                                   QWidget *parent) const
{
    const auto known = m_expanded->find(sectionId);
    const bool expanded = known != m_expanded->end() ? known->second : initiallyExpanded;
    auto *tile = new SectionExpansionTile(title, children, expanded, parent);
    QObject::connect(tile, &SectionExpansionTile::expansionChanged, tile,
                     [memory = m_expanded, sectionId](bool open) { (*memory)[sectionId] = open; });
    return tile;
}
