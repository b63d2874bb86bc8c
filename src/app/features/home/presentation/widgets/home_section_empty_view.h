#pragma once

#include <QWidget>

// What a strip without items shows: the empty-search picture and "No
// results found".
class HomeSectionEmptyView final : public QWidget {
    Q_OBJECT

public:
    explicit HomeSectionEmptyView(QWidget *parent = nullptr);

    QString text() const;

private:
    class QLabel *m_title;
};
