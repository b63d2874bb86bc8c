#pragma once

#include <memory>

#include <QPointer>

#include "core/widgets/screen_frame.h"
#include "features/courses/models/course_discussion.h"
#include "features/courses/models/course_discussion_replies_args.h"

namespace state {
class Container;
}
template <class T> class PaginatedListWidget;
class DiscussionComposer;
class ImageCache;
class QLabel;

// One question as it was in the board, its replies page by page under it,
// and the bar to reply.
class CourseDiscussionRepliesScreen final : public ScreenFrame {
    Q_OBJECT

public:
    using ReplyList = PaginatedListWidget<std::shared_ptr<const CourseDiscussion>>;

    CourseDiscussionRepliesScreen(state::Container &container, const CourseDiscussionRepliesArgs &args,
                                  QWidget *parent = nullptr);

    ReplyList *replyList() const { return m_list; }
    DiscussionComposer *composer() const { return m_composer; }

protected:
    void changeEvent(QEvent *event) override;

private:
    QList<QWidget *> buildHeader();
    QWidget *buildReply(const CourseDiscussion &reply);
    void retranslate();

    state::Container &m_container;
    CourseDiscussionRepliesArgs m_args;
    std::shared_ptr<ImageCache> m_images;
    QLabel *m_title;
    QPointer<QLabel> m_repliesTitle;  // in the list's header
    ReplyList *m_list;
    DiscussionComposer *m_composer;
};
