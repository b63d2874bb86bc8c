/*
 * Holds the pieces both discussion boards draw with: the head row of a question, reply avatars
 * with a grey fallback disc, and the composer bar. The composer trims the text, clears the field,
 * keeps the text in m_posting, and submits it through the shared add-discussion notifier. One
 * subscription shows the server's message on success. Another gives the text back to the
 * still-empty field when this bar's post fails. Its labels are member pointers into
 * AppLocalizations, so the same bar serves both questions and replies.
 */
#include "features/courses/presentation/discussions/discussion_widgets.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include "core/design_system/app_theme.h"
#include "core/extensions/screen_ref_extension.h"
#include "core/utils/date_formatter.h"
#include "core/utils/snack_bars.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_icon.h"
#include "core/widgets/app_text.h"
#include "core/widgets/app_text_form_field.h"
#include "core/widgets/face_pile.h"
#include "features/courses/models/course_discussion.h"
#include "features/courses/presentation/discussions/course_discussions_notifiers.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"

namespace {

// Only the first three replies are looked at. For example, five replies whose second author has no
// image give two images.
constexpr int kRepliesWithAvatars = 3;
// The same size sets the placeholder's side and, halved, the value given to the image avatar's
// pile.
constexpr int kReplyAvatarSize = 32;

// A light grey disc behind a person icon.
class PlaceholderAvatar final : public QWidget {
public:
    PlaceholderAvatar() {
        setFixedSize(kReplyAvatarSize, kReplyAvatarSize);
        // A margin-free layout centres the 18-pixel icon in the 32-pixel disc.
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(AppIcon::asset(QStringLiteral("assets/icons/profile.svg"), 18, AppTheme::colors().gray700()),
                          0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        // Antialiasing with no pen makes the ellipse over the square widget a smooth filled disc
        // without an outline.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::colors().gray300());
        painter.drawEllipse(rect());
    }
};

} // namespace

QStringList replyAvatarImages(const CourseDiscussion &question)
{
    QStringList images;
    // Both bounds matter: a question with one reply stops after one pass.
    for (int i = 0; i < question.replies.size() && i < kRepliesWithAvatars; ++i) {
        const std::optional<QString> &image = question.replies.at(i)->user.image;
        // Absent and empty images are both skipped rather than drawn as blanks, so the list can
        // hold fewer entries than the replies looked at.
        if (image && !image->isEmpty())
            images.append(*image);
    }
    return images;
}

QWidget *discussionSummary(const CourseDiscussion &discussion, const DateFormatter &dates)
{
    auto *summary = new QWidget;
    auto *row = new QHBoxLayout(summary);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // The icon is aligned to the top so it stays by the first line when the content wraps.
    row->addWidget(AppIcon::asset(QStringLiteral("assets/icons/fluent_color_chat_bubbles.svg"), 32), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    QLabel *content = appText(AppTextStyle::workSans14pxBold(), nullptr);
    content->setObjectName(QStringLiteral("discussionContent"));
    content->setText(discussion.content);
    QLabel *meta = appText(AppTextStyle::workSans12pxRegular(), nullptr, {.colour = AppTheme::colors().gray700()});
    meta->setObjectName(QStringLiteral("discussionMeta"));
    // The meta line reads as the author's name, a dot separator, then the formatter's days-ago
    // text for createdAt.
    meta->setText(discussion.user.name + QStringLiteral(" . ") + dates.formatToDaysAgo(discussion.createdAt));
    texts->addWidget(content);
    texts->addWidget(meta);
    // Stretch 1 gives the texts all the width the icon leaves.
    row->addLayout(texts, 1);
    return summary;
}

QWidget *discussionAvatar(ImageCache *cache, const std::optional<QString> &image)
{
    // A null image and an empty string both fall back to the grey disc.
    if (!image || image->isEmpty())
        return new PlaceholderAvatar;
    auto *avatar = new FacePile(cache, {*image}, kReplyAvatarSize / 2.0, 0, AppTheme::colors().white(), 0);
    avatar->setObjectName(QStringLiteral("replyAvatar"));
    return avatar;
}

// The slug and the question id decide what a post is: nullopt asks a question on the slug, and an
// id replies to that question.
DiscussionComposer::DiscussionComposer(state::Container &container, QString slug, std::optional<qint64> discussionId,
                                       Text hint, Text buttonLabel, QWidget *parent)
    : QWidget(parent), m_container(container), m_slug(std::move(slug)), m_discussionId(discussionId), m_hint(hint),
      m_buttonLabel(buttonLabel), m_field(new AppTextFormField({.textInputAction = TextInputAction::done})),
      m_send(new AppTextButton(QString(), [this] { send(); },
                               AppTextStyle::workSans14pxMedium().withColor(AppTheme::primary())))
{
    setObjectName(QStringLiteral("discussionComposer"));
    m_field->setObjectName(QStringLiteral("discussionField"));
    m_send->setObjectName(QStringLiteral("discussionSend"));
    AppIcon *sendIcon = AppIcon::asset(QStringLiteral("assets/icons/send_fill.svg"), 20, AppTheme::primary());
    // The arrow points the way the text reads, as the back arrow does.
    sendIcon->setMirroredInRightToLeft(true);
    m_send->setIcon(sendIcon);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(12);
    row->addWidget(m_field, 1);
    row->addWidget(m_send);
    // Finishing the field with its done action sends, just as the button does.
    connect(m_field, &AppTextFormField::submitted, this, &DiscussionComposer::send);
    retranslate();

    // Before the first post the data is nullopt, so no snack bar shows. After that, each post's
    // returned message is shown once its data arrives.
    m_feedback = ScreenRefExtension::norvListen<std::optional<Message>>(
        this, container, addCourseDiscussionNotifierProvider, {.whenData = [this](const std::optional<Message> &message) {
            if (message)
                SnackBars::showSuccessSnackBar(this, message->message);
        }});
    // The post is shared by every open board: only the bar that sent it takes
    // its text back.
    m_outcome = container.listen(addCourseDiscussionNotifierProvider,
                                 [this](const AddCourseDiscussionNotifier::Value *, const AddCourseDiscussionNotifier::Value &next) {
                                     // For example, a post sent from another open board leaves
                                     // this bar's m_posting empty, so its outcome is skipped here.
                                     // Loading states are skipped too, while the answer is still
                                     // awaited.
                                     if (!m_posting || next.isLoading())
                                         return;
                                     // std::exchange takes the text and clears m_posting in one
                                     // step, so each outcome is handled once.
                                     const QString posted = *std::exchange(m_posting, std::nullopt);
                                     // The text comes back only into an empty field, so anything
                                     // typed while the post was in flight is never overwritten.
                                     if (next.hasError() && m_field->text().isEmpty())
                                         m_field->setText(posted);
                                 });
}

DiscussionComposer::~DiscussionComposer()
{
    // Both subscriptions end at the start of destruction. Their callbacks use this bar's members,
    // so none can run while it is being torn down.
    m_outcome.reset();
    m_feedback.reset();
}

void DiscussionComposer::send()
{
    // Trimming makes a field of only spaces count as blank.
    const QString content = m_field->text().trimmed();
    if (content.isEmpty())
        return;
    // m_posting is set before submitting, so any state change the call emits is already matched to
    // this bar.
    m_posting = content;
    m_field->setText(QString());
    // The returned task is not awaited; the outcome reaches this bar through the two listeners.
    m_container.notifier(addCourseDiscussionNotifierProvider).submitDiscussion(content, m_slug, m_discussionId);
    // Dropping focus ends editing once the text has gone out.
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
}

void DiscussionComposer::retranslate()
{
    const AppLocalizations &texts = AppLocalizations::of(locale());
    // The screen picks these member pointers; the board, for example, passes its ask-a-question
    // label and send-question label.
    m_field->setHintText((texts.*m_hint)());
    m_send->setText((texts.*m_buttonLabel)());
    // The label's width changes with the language, so the layout is asked to measure the button
    // again.
    m_send->updateGeometry();
}

void DiscussionComposer::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LocaleChange)
        retranslate();
}

void DiscussionComposer::paintEvent(QPaintEvent *)
{
    // Fills the whole bar white on every paint.
    QPainter(this).fillRect(rect(), AppTheme::colors().white());
}
