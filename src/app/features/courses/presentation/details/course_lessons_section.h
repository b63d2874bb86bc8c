#pragma once

#include "core/widgets/tap_area.h"

#include <QList>
#include <QString>
#include <QWidget>

#include "features/courses/presentation/details/course_details_state.h"
#include "features/courses/presentation/details/course_lesson_rows.h"
#include "features/courses/presentation/widgets/section_expansion_tile.h"

namespace state {
class Container;
}
template <class T> class AsyncStateWidget;

// One lecture or quiz row of the details' lesson list, in its card: dark
// when the lecture may be previewed, light otherwise. A click plays the
// preview when the row has one and does nothing otherwise.
class LessonRowWidget final : public TapArea {
    Q_OBJECT

public:
    LessonRowWidget(state::Container &container, LessonRow row, QWidget *parent = nullptr);

    const LessonRow &row() const { return m_row; }

private:
    void openPreview();

    state::Container &m_container;
    LessonRow m_row;
};

// "Lessons" and one section tile per section of the tree, the first open.
// A tree applied again with the same sections keeps each tile as the user
// left it. Its error view's retry reloads the whole course.
class CourseLessonsSection final : public QWidget {
    Q_OBJECT

public:
    using SectionsView = AsyncStateWidget<QList<std::shared_ptr<const CourseSection>>>;

    CourseLessonsSection(state::Container &container, const QString &slug, QWidget *parent = nullptr);

    void setValue(const CourseDetailsState::SectionsValue &sections);
    SectionsView *sectionsView() const { return m_view; }
    // The tiles now shown, in order.
    QList<SectionExpansionTile *> tiles() const;

private:
    QWidget *build(const QList<std::shared_ptr<const CourseSection>> &sections);

    state::Container &m_container;
    QString m_slug;
    SectionExpansionStates m_expansion;
    SectionsView *m_view;
};
