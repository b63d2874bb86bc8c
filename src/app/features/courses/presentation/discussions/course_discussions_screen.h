#pragma once

#include <memory>

#include "core/widgets/screen_frame.h"
#include "features/courses/models/course_discussion.h"
#include "features/courses/models/course_discussions_args.h"

namespace state {
class Container;
}
template <class T> class PaginatedListWidget;
class DiscussionComposer;
class ImageCache;
class QLabel;

// A course's questions page by page, each with the avatars of its first
// replies and a way to its replies, and the bar to ask a new one.
class CourseDiscussionsScreen final : public ScreenFrame {
    Q_OBJECT

public:
    using DiscussionList = PaginatedListWidget<std::shared_ptr<const CourseDiscussion>>;

    CourseDiscussionsScreen(state::Container &container, const CourseDiscussionsArgs &args, QWidget *parent = nullptr);

    DiscussionList *discussionList() const { return m_list; }
    DiscussionComposer *composer() const { return m_composer; }

protected:
    void changeEvent(QEvent *event) override;

private:
    QWidget *buildItem(const std::shared_ptr<const CourseDiscussion> &question);
    void openReplies(const std::shared_ptr<const CourseDiscussion> &question);
    void retranslate();

    state::Container &m_container;
    QString m_slug;
    std::shared_ptr<ImageCache> m_images;
    QLabel *m_title;
    DiscussionList *m_list;
    DiscussionComposer *m_composer;
};
