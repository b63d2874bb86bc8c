#pragma once

#include <functional>
#include <map>
#include <vector>

#include <QPointer>
#include <QWidget>

class QAbstractScrollArea;

// A column of `count` rows under one another whose widgets are made only
// while they are in or near the view of the scroll area around the column
// (a view's height above and below), and dropped again once far out of it,
// so a list of 100,000 lessons costs what its visible rows cost. Rows keep
// the height they ask for at the column's width; rows not yet made count
// with the average of those measured.
class LazyRows final : public QWidget {
    Q_OBJECT

public:
    using Builder = std::function<QWidget *(int index)>;

    LazyRows(int count, Builder builder, int spacing, int bottomPadding, QWidget *parent = nullptr);

    int count() const { return m_count; }
    int builtCount() const { return static_cast<int>(m_rows.size()); }
    // The row's widget while it is made, else nullptr.
    QWidget *rowWidget(int index) const;
    // Makes the rows in view now (else on the next turn after a change).
    void fill();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void attach();
    void scheduleFill();
    void recomputeTops();
    int rowHeight(int index) const;
    qint64 rowTop(int index) const;
    int rowAt(qint64 y) const;
    qint64 totalHeight() const;
    void drop(int index);

    int m_count;
    Builder m_builder;
    int m_spacing;
    int m_bottomPadding;
    std::vector<int> m_heights;  // -1: not measured at this width
    std::vector<qint64> m_tops;
    qint64 m_measuredSum = 0;
    int m_measuredCount = 0;
    bool m_topsDirty = true;
    int m_width = -1;
    std::map<int, QWidget *> m_rows;
    QPointer<QAbstractScrollArea> m_area;
    QMetaObject::Connection m_scrolled;
    bool m_fillPosted = false;
    bool m_filling = false;
};
