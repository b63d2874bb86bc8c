#pragma once

#include <optional>

#include <QHash>
#include <QList>
#include <QWidget>

#include "features/search/models/course_filter_state.h"
#include "state/subscription.h"

namespace state {
class Container;
}
class QLabel;
class QToolButton;

// One part of the filter in force: its name and the button that clears it.
class ActiveFilterChip final : public QWidget {
    Q_OBJECT

public:
    enum class Part { category, subcategory, trending, popular };

    ActiveFilterChip(Part part, QWidget *parent = nullptr);

    Part part() const { return m_part; }
    QString text() const;
    void setText(const QString &text);
    QToolButton *removeButton() const { return m_remove; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Part m_part;
    QLabel *m_label;
    QToolButton *m_remove;
};

// Under the search row, the filter in force as chips, one for each of its
// parts (the category and the subcategory by name, the course types); a
// chip's button clears its part and searches again. Nothing shows while the
// filter is empty. The names come from the filter sheet's lists, asked for
// only while a part in force has no name yet; until then a chip names its
// kind ("Category").
class ActiveFilterChips final : public QWidget {
    Q_OBJECT

public:
    explicit ActiveFilterChips(state::Container &container, QWidget *parent = nullptr);

    QList<ActiveFilterChip *> chips() const { return m_chips; }
    // Null while that part is not in force.
    ActiveFilterChip *chip(ActiveFilterChip::Part part) const;
    // Clears one part of the filter in force and searches again.
    void clear(ActiveFilterChip::Part part);

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void present(const CourseFilterState &filter);
    void followNames();
    void rename();
    // Places the chips for `width` (when asked to) and gives the height they take.
    int arrange(int width, bool place) const;

    state::Container &m_container;
    CourseFilterState m_filter;
    QList<ActiveFilterChip *> m_chips;
    QHash<qint64, QString> m_names;
    state::Subscription m_filterWatch;
    state::Subscription m_categoriesWatch;
    state::Subscription m_subcategoriesWatch;
    std::optional<qint64> m_subcategoriesOf;
};
