#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "core/widgets/screen_frame.h"

namespace state {
class Container;
}
class PaginatedListWidgetBase;
class QLabel;

// A paged list of courses under a title. A home section id picks its
// courses, else a category id, else the universities, colleges and stages
// (all absent: every course); the title never takes part in the choice.
class CategoryCoursesScreen : public ScreenFrame {
    Q_OBJECT

public:
    CategoryCoursesScreen(state::Container &container, const QString &title,
                          const std::optional<QList<qint64>> &universities, std::optional<qint64> layoutId,
                          std::optional<qint64> categoryId, const std::optional<QList<qint64>> &colleges,
                          const std::optional<QList<qint64>> &educationStages, QWidget *parent = nullptr);

    const QString &title() const { return m_title; }
    PaginatedListWidgetBase *list() const { return m_list; }

private:
    QString m_title;
    PaginatedListWidgetBase *m_list;
};
