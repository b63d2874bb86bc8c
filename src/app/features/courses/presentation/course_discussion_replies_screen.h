/*
 * Declares the replies screen of one course discussion, with the localized replies title and a
 * line naming the discussion id and the course slug.
 */
#pragma once

#include "core/routes/stand_in_screen.h"
#include "generated/l10n/app_localizations.h"
#include "features/courses/models/course_discussion_replies_args.h"

// Stand-in until its screen is built.
class CourseDiscussionRepliesScreen : public StandInScreen {
    Q_OBJECT

public:
    // The title goes in as an AppLocalizations member, not as text; the line reads, for example,
    // "discussion 42 of intro".
    CourseDiscussionRepliesScreen(state::Container &container, const CourseDiscussionRepliesArgs &args,
                                  QWidget *parent = nullptr)
        : StandInScreen(container, &AppLocalizations::courseDiscussionsRepliesScreenAppBarTitle,
                        QStringLiteral("discussion %1 of %2").arg(args.discussionId).arg(args.slug), parent) {}
};
