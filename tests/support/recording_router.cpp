/*
 * Records each AppRouter call as a Navigation, in call order, in m_navigations without showing
 * anything, and answers queries by filtering or formatting that log. Only push reads the
 * configured maps: it completes with pushResults' entry for the route, and runs the route's
 * whilePushed callback after recording the push but before completing.
 */
#include "support/recording_router.h"

namespace norvelanta::test {

namespace {

// Short names for trail; an empty string for a value no case matches.
QString callName(RecordingRouter::Call call) {
    switch (call) {
    case RecordingRouter::Call::Push:
        return QStringLiteral("push");
    case RecordingRouter::Call::PushReplacement:
        return QStringLiteral("replace");
    case RecordingRouter::Call::Go:
        return QStringLiteral("go");
    case RecordingRouter::Call::GoLocation:
        return QStringLiteral("goLocation");
    case RecordingRouter::Call::Pop:
        return QStringLiteral("pop");
    case RecordingRouter::Call::GoKeepingAll:
        return QStringLiteral("go over");
    }
    return {};
}

} // namespace

QCoro::Task<std::any> RecordingRouter::push(QString name, std::any argument) {
    // Both maps are searched before `name` is moved into the log below, which would leave it
    // unusable for the lookups.
    const auto result = pushResults.find(name);
    std::any value = result == pushResults.end() ? std::any{} : result->second;
    const auto meanwhile = whilePushed.find(name);
    m_navigations.push_back({Call::Push, std::move(name), std::move(argument)});
    // The push is logged first, so navigations made by the callback come after it in the log; an
    // empty std::function is skipped.
    if (meanwhile != whilePushed.end() && meanwhile->second)
        meanwhile->second();
    co_return value;
}

void RecordingRouter::pushReplacement(QString name, std::any argument) {
    m_navigations.push_back({Call::PushReplacement, std::move(name), std::move(argument)});
}

void RecordingRouter::go(QString name, std::any argument) {
    m_navigations.push_back({Call::Go, std::move(name), std::move(argument)});
}

void RecordingRouter::goKeepingAll(QString name, std::any argument) {
    m_navigations.push_back({Call::GoKeepingAll, std::move(name), std::move(argument)});
}

void RecordingRouter::goLocation(const QString &location) {
    // The location is kept as the target, with no value.
    m_navigations.push_back({Call::GoLocation, location, {}});
}

void RecordingRouter::pop(std::any result) {
    // An empty target, so trail shows this entry as "pop" alone.
    m_navigations.push_back({Call::Pop, QString(), std::move(result)});
}

std::vector<RecordingRouter::Navigation> RecordingRouter::calls(Call call) const {
    std::vector<Navigation> found;
    for (const Navigation &n : m_navigations)
        if (n.call == call) found.push_back(n);
    return found;
}

std::vector<QString> RecordingRouter::targets(Call call) const {
    std::vector<QString> found;
    for (const Navigation &n : m_navigations)
        if (n.call == call) found.push_back(n.target);
    return found;
}

QStringList RecordingRouter::trail() const {
    QStringList lines;
    for (const Navigation &n : m_navigations)
        lines << (n.target.isEmpty() ? callName(n.call) : callName(n.call) + QLatin1Char(' ') + n.target);
    return lines;
}

std::optional<std::pair<QString, QString>> RecordingRouter::onlyPush() const {
    const std::vector<Navigation> pushes = calls(Call::Push);
    // No pushes, or two or more, give nullopt.
    if (pushes.size() != 1) return std::nullopt;
    const QString *text = pushes.front().valueAs<QString>();
    // A value that is not a QString, a bool or none for instance, gives an empty text.
    return std::pair{pushes.front().target, text != nullptr ? *text : QString()};
}

} // namespace norvelanta::test
