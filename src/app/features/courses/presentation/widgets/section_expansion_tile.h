#pragma once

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
    SectionExpansionTile(const QString &title, const QList<QWidget *> &children, bool initiallyExpanded,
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

private:
    std::shared_ptr<std::map<qint64, bool>> m_expanded;
};
