#pragma once

#include <functional>
#include <map>
#include <memory>

#include <QList>
#include <QString>
#include <QWidget>

class AppIcon;
class QLabel;
class QVBoxLayout;

// One section of a lesson list: its title in bold with a black plus (closed)
// or minus (open) at the end, and its rows under it while open. A click on
// the title row opens or closes it. No divider lines.
class SectionExpansionTile final : public QWidget {
    Q_OBJECT

public:
    using RowBuilder = std::function<QWidget *(int index)>;

    SectionExpansionTile(const QString &title, const QList<QWidget *> &children, bool initiallyExpanded,
                         QWidget *parent = nullptr);
    // `rowCount` rows made by `buildRow` only while they are in or near view
    // (LazyRows), for sections of any length.
    SectionExpansionTile(const QString &title, int rowCount, RowBuilder buildRow, bool initiallyExpanded,
                         QWidget *parent = nullptr);

    bool isExpanded() const { return m_isExpanded; }
    void setExpanded(bool expanded);
    QString title() const;
    // The title row, the one click target.
    QWidget *header() const { return m_header; }
    QWidget *body() const { return m_body; }
    AppIcon *indicator() const { return m_indicator; }

signals:
    void expansionChanged(bool expanded);

private:
    void build(const QString &title, QWidget *body);

    bool m_isExpanded;
    QWidget *m_header;
    QLabel *m_title;
    AppIcon *m_indicator;
    QWidget *m_body;
};

// Remembers, by section id, whether the user left each tile open or closed.
// A lesson list built again (a completion toggle copies every section) makes
// its tiles through the same states, so each shows as the user left it;
// a section seen for the first time starts as its initiallyExpanded says.
// Copies share one memory.
class SectionExpansionStates {
public:
    SectionExpansionStates() : m_expanded(std::make_shared<std::map<qint64, bool>>()) {}

    SectionExpansionTile *tile(qint64 sectionId, const QString &title, const QList<QWidget *> &children,
                               bool initiallyExpanded, QWidget *parent = nullptr) const;
    SectionExpansionTile *tile(qint64 sectionId, const QString &title, int rowCount,
                               SectionExpansionTile::RowBuilder buildRow, bool initiallyExpanded,
                               QWidget *parent = nullptr) const;

private:
    bool expanded(qint64 sectionId, bool initiallyExpanded) const;
    void remember(SectionExpansionTile *tile, qint64 sectionId) const;

    std::shared_ptr<std::map<qint64, bool>> m_expanded;
};
