#include "features/courses/presentation/meeting/meeting_web_profile.h"

#include <QWebEngineProfile>

const state::Provider<std::shared_ptr<QWebEngineProfile>> meetingWebProfileProvider(
    [](state::Ref) {
        auto profile = std::make_shared<QWebEngineProfile>(QStringLiteral("meeting"));
        profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
        return profile;
    },
    state::Disposal::KeepAlive);
