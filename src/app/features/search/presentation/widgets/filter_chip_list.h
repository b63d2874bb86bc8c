#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QAbstractButton>
#include <QList>
#include <QWidget>

#include "features/categories/models/category.h"

class QLabel;
class Spinner;

// One choice of the filter sheet: filled with the primary colour, a white
// label and a check mark when selected; grey otherwise.
class FilterChip final : public QAbstractButton {
    Q_OBJECT

public:
    FilterChip(const QString &label, qint64 id, bool selected, QWidget *parent = nullptr);

    qint64 id() const { return m_id; }
    bool selected() const { return m_selected; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qint64 m_id;
    bool m_selected;
};

// The categories (or subcategories) of the filter sheet as chips in rows
// that wrap: a small spinner while the first page loads, the fixed text "No
// options available" with nothing to show (a failure included). A tap on
// any chip, selected or not, calls onSelected with its id.
class FilterChipList final : public QWidget {
    Q_OBJECT

public:
    using Items = QList<std::shared_ptr<const Category>>;

    explicit FilterChipList(std::function<void(qint64)> onSelected, QWidget *parent = nullptr);

    void setChoices(const Items &items, std::optional<qint64> selected, bool loading);

    QList<FilterChip *> chips() const { return m_chips; }
    bool showsSpinner() const;
    bool showsNoOptions() const;

    // The most the list takes while it holds one row: its spinner, or one
    // row of chips.
    static int oneRowHeight();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Places the chips for `width` (when asked to) and gives the height they take.
    int arrange(int width, bool place) const;

    std::function<void(qint64)> m_onSelected;
    QList<FilterChip *> m_chips;
    QWidget *m_spinnerBox;
    QLabel *m_noOptions;
};
