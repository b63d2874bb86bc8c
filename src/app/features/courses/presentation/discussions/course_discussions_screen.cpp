/*
 * Builds a course's question board: a title in the app bar, a paged list fed by the board notifier
 * for the slug, and a composer with no question id, so its posts are new questions. Each row is
 * built by buildItem from the shared summary, an avatar pile when the question has replies, and a
 * replies link. The link pushes the replies route and carries the question object along. The title
 * follows locale changes through changeEvent and retranslate.
 */
#include "features/courses/presentation/discussions/course_discussions_screen.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/api/pagination/widgets/paginated_list_widget.h"
#include "core/design_system/app_theme.h"
#include "core/routes/app_router.h"
#include "core/utils/date_formatter.h"
#include "core/utils/shown_text.h"
#include "core/widgets/accessibility.h"
#include "core/widgets/app_app_bar.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_icon.h"
#include "core/widgets/app_text.h"
#include "core/widgets/face_pile.h"
#include "core/widgets/image_cache.h"
#include "core/widgets/soft_shadow_container.h"
#include "features/courses/models/course_discussion_replies_args.h"
#include "features/courses/presentation/discussions/course_discussions_notifiers.h"
#include "features/courses/presentation/discussions/discussion_widgets.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"

namespace {

// The first words of a question, enough to tell its replies button from
// the others; cut after a word.
QString questionOpening(const QString &content)
{
    // Worked example: a 60-character text whose last space at or before index 48 sits at index 40
    // keeps its first 40 characters plus an ellipsis. A single 60-letter word has no space, so it
    // is cut at 48.
    constexpr qsizetype kOpening = 48;
    // simplified collapses runs of spaces and newlines and trims the ends, so the length and the
    // cut are measured on the text as it reads.
    const QString text = content.simplified();
    if (text.size() <= kOpening)
        return text;
    // lastIndexOf searches backwards from index 48. It returns -1 when there is no space, and a
    // space at 0 cannot occur after simplified, so both cases fall back to the hard cut.
    const qsizetype space = text.lastIndexOf(QLatin1Char(' '), kOpening);
    return text.left(space > 0 ? space : kOpening) + QStringLiteral("…");
}

} // namespace

// The image cache is read once here and shared by every row's face pile through m_images.
CourseDiscussionsScreen::CourseDiscussionsScreen(state::Container &container, const CourseDiscussionsArgs &args,
                                                 QWidget *parent)
    : ScreenFrame(parent), m_container(container), m_slug(args.slug), m_images(container.read(imageCacheProvider)),
      m_title(appText(AppTextStyle::workSans16pxSemibold(), nullptr, {.wordWrap = false}))
{
    setObjectName(QStringLiteral("courseDiscussionsScreen"));
    setAppBar(new AppAppBar(container, m_title, true));

    PaginatedListOptions<std::shared_ptr<const CourseDiscussion>> options;
    // An empty header keeps the list to the questions alone.
    options.headerBuilder = [](QWidget *) { return QList<QWidget *>(); };
    m_list = new DiscussionList(
        container, courseDiscussionsNotifierProvider(m_slug),
        [this](QWidget *, const std::shared_ptr<const CourseDiscussion> &question, int, const QString &) {
            // Only the item is used; the builder's widget, index and string arguments are ignored.
            return buildItem(question);
        },
        std::move(options));
    m_list->setObjectName(QStringLiteral("courseDiscussions"));
    setBody(m_list, {.side = 0, .top = 8, .bottom = 8}, Scrolling::None);

    // std::nullopt as the question id makes every post from this bar a new question on m_slug.
    // After a success the notifier refreshes this very board.
    m_composer = new DiscussionComposer(container, m_slug, std::nullopt,
                                        &AppLocalizations::courseDiscussionsScreenAskAQuestionInputLabel,
                                        &AppLocalizations::courseDiscussionsScreenSendQuestionButtonLabel);
    setBottomArea(m_composer, {.side = 0, .top = 0, .bottom = 0});
    // Sets the title once at construction; later locale changes arrive through changeEvent.
    retranslate();
}

QWidget *CourseDiscussionsScreen::buildItem(const std::shared_ptr<const CourseDiscussion> &question)
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("discussionItem"));
    QVBoxLayout *rows = columnLayout(content);
    rows->setSpacing(12);
    rows->addWidget(discussionSummary(*question, m_container.read(dateFormatterProvider)));

    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(8);
    // A question with no replies gets no pile, so only the stretch and the link fill the row.
    if (!question->replies.isEmpty()) {
        // replyAvatarImages yields at most three images, and fewer when some of the first repliers
        // have none.
        auto *avatars = new FacePile(m_images.get(), replyAvatarImages(*question), 10, 13, AppTheme::colors().white(), 2);
        avatars->setObjectName(QStringLiteral("replyAvatars"));
        bottom->addWidget(avatars);
    }
    bottom->addStretch(1);
    const TextStyle link = AppTextStyle::workSans14pxMedium().withColor(AppTheme::primary());
    auto *viewReplies = new AppTextButton(
        AppLocalizations::current().courseDiscussionsScreenViewRepliesButtonLabel(),
        [this, question] { openReplies(question); }, link);
    viewReplies->setObjectName(QStringLiteral("viewReplies"));
    // Said with its asker: two questions may read alike.
    Accessibility::setName(viewReplies, [opening = questionOpening(question->content),
                                         asker = shownText(question->user.name, 64)](const AppLocalizations &texts) {
        return texts.a11yViewRepliesNamed(opening, asker);
    });
    AppIcon *arrow = AppIcon::asset(QStringLiteral("assets/icons/chevron_right.svg"), 18, AppTheme::primary());
    // The chevron flips in right-to-left locales so it points the way the text reads.
    arrow->setMirroredInRightToLeft(true);
    viewReplies->setIcon(arrow);
    bottom->addWidget(viewReplies);
    rows->addLayout(bottom);
    // The card pads its content by 12 pixels on each side.
    return new SoftShadowContainer(content, QMargins(12, 12, 12, 12));
}

void CourseDiscussionsScreen::openReplies(const std::shared_ptr<const CourseDiscussion> &question)
{
    // The args carry the question itself along with its id, so the replies screen can show it as
    // it was in the board. They also carry the slug, so that screen's composer posts to the same
    // course.
    m_container.read(appRouterProvider)
        ->push(QStringLiteral("/course_discussion_replies"), CourseDiscussionRepliesArgs{question->id, m_slug, question});
}

void CourseDiscussionsScreen::retranslate()
{
    // Texts come from the widget's own locale rather than the current one, which is what lets a
    // LocaleChange switch them.
    m_title->setText(AppLocalizations::of(locale()).courseDiscussionsScreenAppBarTitle());
}

void CourseDiscussionsScreen::changeEvent(QEvent *event)
{
    // The base class handles the event first; only a locale change rebuilds the title.
    ScreenFrame::changeEvent(event);
    if (event->type() == QEvent::LocaleChange)
        retranslate();
}
