#pragma once

#include <QtGlobal>

#include "core/widgets/screen_frame.h"

namespace state {
class Container;
}
class PaginatedListWidgetBase;
class QLabel;

// Every category of one home section, page by page, in a grid of two
// columns; a tile opens the category's courses. No search bar.
class AllCourseCategoriesScreen final : public ScreenFrame {
    Q_OBJECT

public:
    AllCourseCategoriesScreen(state::Container &container, qint64 sectionId, QWidget *parent = nullptr);

    qint64 sectionId() const { return m_sectionId; }
    PaginatedListWidgetBase *list() const { return m_list; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    qint64 m_sectionId;
    QLabel *m_title;
    PaginatedListWidgetBase *m_list;
};
