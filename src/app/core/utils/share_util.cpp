#include "core/utils/share_util.h"

#include "core/api/query_encoding.h"
#include "core/config/app_config.h"
#include "generated/l10n/app_localizations.h"

QString ShareUtil::courseLink(const QString &slug)
{
    QString site = AppConfig::defaultBaseUrl();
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
