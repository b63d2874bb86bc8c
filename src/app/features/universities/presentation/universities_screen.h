#pragma once

#include "core/widgets/screen_frame.h"

namespace state {
class Container;
}
class PaginatedListWidgetBase;
class QLabel;

// The universities of a home section, searchable and paged; a card opens
// the university's colleges.
class UniversitiesScreen : public ScreenFrame {
    Q_OBJECT

public:
    UniversitiesScreen(state::Container &container, qint64 sectionId, QWidget *parent = nullptr);

    qint64 sectionId() const { return m_sectionId; }
    PaginatedListWidgetBase *list() const { return m_list; }

protected:
    void changeEvent(QEvent *event) override;

private:
    qint64 m_sectionId;
    QLabel *m_title;
    PaginatedListWidgetBase *m_list;
};
