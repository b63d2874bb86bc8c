/*
 * Builds a course link and share message and shows them in a share sheet. courseLink joins the
 * configured base URL, with its trailing slashes removed, to the encoded slug. courseShareContent
 * takes its texts from the current catalogue. shareCourse opens the sheet as a bottom overlay and
 * awaits the push.
 */
#include "core/utils/share_util.h"

#include <QLocale>

#include "core/api/query_encoding.h"
#include "core/routes/navigator.h"
#include "core/widgets/share_sheet.h"
#include "features/courses/models/course.h"
#include "core/config/app_config.h"
#include "generated/l10n/app_localizations.h"

QString ShareUtil::courseLink(const QString &slug)
{
    QString site = AppConfig::defaultBaseUrl();
    // Every trailing slash is removed, so a base ending in "//" still gets exactly one slash
    // before "course".
    while (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    return site + QStringLiteral("/course?slug=") + QString::fromLatin1(encodeQueryValue(slug));
}

CourseShareContent ShareUtil::courseShareContent(const QString &courseName, const QString &instructorName,
                                                 const QString &slug)
{
    const AppLocalizations &texts = AppLocalizations::current();
    return {texts.shareSheetCourseMessageEn(courseName, instructorName, courseLink(slug)), courseName,
            texts.shareSheetCourseTitle()};
}

QCoro::Task<void> ShareUtil::shareCourse(QWidget *context, std::shared_ptr<const Course> course)
{
    Navigator *navigator = Navigator::of(context);
    // With no navigator for the widget, or no course, nothing is shown.
    if (!navigator || !course)
        co_return;
    auto content = courseShareContent(course->name, course->instructor.name, course->slug);
    // The root widget's locale follows the interface language.
    const bool arabic = context->locale().language() == QLocale::Arabic;
    // The sheet's language follows the widget's locale: Arabic gives "ar", and any other language
    // gives "en".
    auto *sheet = new ShareSheet(std::move(content), arabic ? QStringLiteral("ar") : QStringLiteral("en"));
    OverlayOptions options;
    options.placement = OverlayOptions::Placement::Bottom;
    co_await navigator->pushOverlay(sheet, options);
}
