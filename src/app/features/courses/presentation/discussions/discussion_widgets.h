#pragma once

#include <memory>
#include <optional>

#include <QString>
#include <QStringList>
#include <QWidget>

#include "state/subscription.h"

namespace state {
class Container;
}
class AppLocalizations;
class AppTextButton;
class AppTextFormField;
class DateFormatter;
class ImageCache;
struct CourseDiscussion;

// The images of those of a question's first three replies whose author has
// one, in reply order.
QStringList replyAvatarImages(const CourseDiscussion &question);

// The chat-bubbles icon beside the text in bold and, in grey, the author's
// name and how long ago it was asked: the head of a question card.
QWidget *discussionSummary(const CourseDiscussion &discussion, const DateFormatter &dates);

// A reply author's avatar: the image in a small circle, or a light grey
// circle with a person icon when there is none.
QWidget *discussionAvatar(ImageCache *cache, const std::optional<QString> &image);

// The white bar under both boards: one line to type in and Send. A post goes
// through addCourseDiscussionNotifierProvider, a reply when the bar has a
// question's id. The field clears at once; when the post fails its text
// comes back while the field is still empty. Shows the posting feedback
// (loading dialog, snack bars) on the screen it is in.
class DiscussionComposer final : public QWidget {
    Q_OBJECT

public:
    using Text = QString (AppLocalizations::*)() const;

    DiscussionComposer(state::Container &container, QString slug, std::optional<qint64> discussionId, Text hint,
                       Text buttonLabel, QWidget *parent = nullptr);
    ~DiscussionComposer() override;

    AppTextFormField *field() const { return m_field; }
    AppTextButton *sendButton() const { return m_send; }
    // Posts the trimmed text; a blank field posts nothing.
    void send();

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void retranslate();

    state::Container &m_container;
    QString m_slug;
    std::optional<qint64> m_discussionId;
    Text m_hint;
    Text m_buttonLabel;
    AppTextFormField *m_field;
    AppTextButton *m_send;
    std::optional<QString> m_posting;  // the text of this bar's post in flight
    state::Subscription m_feedback;
    state::Subscription m_outcome;
};
