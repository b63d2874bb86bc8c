#pragma once

#include <functional>

#include <QList>
#include <QString>
#include <QWidget>

class AppTextButton;
class HorizontalDragScrollArea;

// The frame of the home's strips: a header with the section's title and,
// given onSeeAll, a "See all" at its trailing end; below it the tiles in a
// row of fixed height that scrolls sideways (also by dragging), or the empty
// view when there are none.
class HomeStrip final : public QWidget {
    Q_OBJECT

public:
    HomeStrip(const QString &title, std::function<void()> onSeeAll, QList<QWidget *> tiles, int rowHeight,
              QWidget *parent = nullptr);

    QString title() const;
    // Null without onSeeAll.
    AppTextButton *seeAllButton() const { return m_seeAll; }
    // Null when there are no tiles.
    HorizontalDragScrollArea *row() const { return m_row; }
    const QList<QWidget *> &items() const { return m_items; }
    // Null when there are tiles.
    QWidget *emptyView() const { return m_empty; }

private:
    class QLabel *m_title;
    AppTextButton *m_seeAll = nullptr;
    HorizontalDragScrollArea *m_row = nullptr;
    QWidget *m_empty = nullptr;
    QList<QWidget *> m_items;
};

// The "See all" text button of the strips, in the primary colour.
AppTextButton *seeAllButton(std::function<void()> onPressed, const QLocale &locale, const QString &section,
                             QWidget *parent = nullptr);
