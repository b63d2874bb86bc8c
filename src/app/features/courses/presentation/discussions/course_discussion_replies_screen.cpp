/*
 * Builds the replies screen of one discussion: an app bar title, a paginated list of replies, and
 * a composer pinned at the bottom. The list's header shows the original question and a Replies
 * title. The list is driven by the replies notifier for the discussion id and builds each reply
 * card through buildReply. buildHeader runs when the list asks for its header, so m_repliesTitle
 * exists only after that. retranslate refreshes both titles on LocaleChange.
 */
#include "features/courses/presentation/discussions/course_discussion_replies_screen.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/api/pagination/widgets/paginated_list_widget.h"
#include "core/design_system/app_theme.h"
#include "core/utils/date_formatter.h"
#include "core/widgets/app_app_bar.h"
#include "core/widgets/app_text.h"
#include "core/widgets/image_cache.h"
#include "core/widgets/soft_shadow_container.h"
#include "features/courses/presentation/discussions/course_discussions_notifiers.h"
#include "features/courses/presentation/discussions/discussion_widgets.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"

CourseDiscussionRepliesScreen::CourseDiscussionRepliesScreen(state::Container &container,
                                                             const CourseDiscussionRepliesArgs &args, QWidget *parent)
    : ScreenFrame(parent), m_container(container), m_args(args), m_images(container.read(imageCacheProvider)),
      m_title(appText(AppTextStyle::workSans16pxSemibold(), nullptr, {.wordWrap = false}))
{
    setObjectName(QStringLiteral("courseDiscussionRepliesScreen"));
    setAppBar(new AppAppBar(container, m_title, true));

    PaginatedListOptions<std::shared_ptr<const CourseDiscussion>> options;
    options.headerBuilder = [this](QWidget *) { return buildHeader(); };
    // In a short window the replies get the room: the question scrolls away.
    options.headerScrolls = true;
    // Each reply is built from the item alone; the builder ignores the parent, the index and the
    // string argument.
    m_list = new ReplyList(
        container, courseDiscussionRepliesNotifierProvider(args.discussionId),
        [this](QWidget *, const std::shared_ptr<const CourseDiscussion> &reply, int, const QString &) {
            return buildReply(*reply);
        },
        std::move(options));
    m_list->setObjectName(QStringLiteral("discussionReplies"));
    setBody(m_list, {.side = 0, .top = 8, .bottom = 8}, Scrolling::None);

    // The composer takes the slug and the discussion id, together with pointers to the catalogue
    // methods for its placeholder and its send label.
    m_composer = new DiscussionComposer(container, args.slug, args.discussionId,
                                        &AppLocalizations::courseDiscussionsRepliesScreenAskQuesionInputLabel,
                                        &AppLocalizations::courseDiscussionsRepliesScreenSendReplyButtonLabel);
    setBottomArea(m_composer, {.side = 0, .top = 0, .bottom = 0});
    // Sets the app bar title now; retranslate checks m_repliesTitle, since the header may not have
    // been built yet.
    retranslate();
}

QList<QWidget *> CourseDiscussionRepliesScreen::buildHeader()
{
    // The header spans the list; the items keep 16 from its sides.
    auto *header = new QWidget;
    auto *column = new QVBoxLayout(header);
    column->setContentsMargins(16, 0, 16, 4);
    column->setSpacing(16);
    // The original question card shows only when the arguments carry the discussion; otherwise the
    // header holds just the replies title.
    if (m_args.discussion) {
        QWidget *question = discussionSummary(*m_args.discussion, m_container.read(dateFormatterProvider));
        auto *card = new SoftShadowContainer(question, QMargins(12, 12, 12, 12));
        card->setObjectName(QStringLiteral("originalQuestion"));
        column->addWidget(card);
    }
    m_repliesTitle = appText(AppTextStyle::workSans16pxSemibold(), nullptr, {.wordWrap = false});
    m_repliesTitle->setObjectName(QStringLiteral("repliesTitle"));
    // The text comes from AppLocalizations::current() here, but from the widget's locale in
    // retranslate, which refreshes it on a language change.
    m_repliesTitle->setText(AppLocalizations::current().courseDiscussionsRepliesScreenRepliesTitle());
    column->addWidget(m_repliesTitle);
    return {header};
}

QWidget *CourseDiscussionRepliesScreen::buildReply(const CourseDiscussion &reply)
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("replyItem"));
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(discussionAvatar(m_images.get(), reply.user.image), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    QLabel *name = appText(AppTextStyle::workSans14pxBold(), nullptr);
    name->setObjectName(QStringLiteral("replyAuthor"));
    name->setText(reply.user.name);
    QLabel *body = appText(AppTextStyle::workSans14pxRegular(), nullptr, {.colour = AppTheme::colors().gray700()});
    body->setObjectName(QStringLiteral("replyContent"));
    body->setText(reply.content);
    texts->addWidget(name);
    texts->addWidget(body);
    row->addLayout(texts, 1);
    // Each reply shows a top-aligned avatar beside the author name and the content, wrapped in a
    // card with 12 padding.
    return new SoftShadowContainer(content, QMargins(12, 12, 12, 12));
}

void CourseDiscussionRepliesScreen::retranslate()
{
    const AppLocalizations &texts = AppLocalizations::of(locale());
    m_title->setText(texts.courseDiscussionsRepliesScreenAppBarTitle());
    // Skipped when the header has not been built, since the title widget only exists after
    // buildHeader.
    if (m_repliesTitle)
        m_repliesTitle->setText(texts.courseDiscussionsRepliesScreenRepliesTitle());
}

void CourseDiscussionRepliesScreen::changeEvent(QEvent *event)
{
    ScreenFrame::changeEvent(event);
    if (event->type() == QEvent::LocaleChange)
        retranslate();
}
