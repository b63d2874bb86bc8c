/*
 * Tests AppConfig's base-URL rules. It checks which addresses isAcceptableBaseUrl takes, and how
 * defaultBaseUrl and chooseBaseUrl choose among an environment override, a candidate address and
 * the built-in default. The last two tests clear the override variable first, since a value left
 * set would change the default they compare against.
 */
#include <gtest/gtest.h>

#include <QScopeGuard>

#include "core/config/app_config.h"

namespace {

TEST(BaseUrl, OnlyHttpsOrLoopbackHttpIsAccepted)
{
    const std::pair<const char *, bool> rows[] = {
        {"https://api.norvelanta.example", true},
        {"https://api.norvelanta.example/", true},
        {"https://api.norvelanta.example:8443", true},
        {"HTTPS://API.NORVELANTA.EXAMPLE", true},
        {"http://127.0.0.1:8765", true},
        {"http://127.5.4.3", true},
        {"http://localhost:8080", true},
        {"http://[::1]:9000", true},
        {"http://api.norvelanta.example", false},
        {"http://10.0.0.1", false},
        {"http://127.0.0.1.evil.example", false},
        {"ftp://api.norvelanta.example", false},
        {"file:///etc/passwd", false},
        {"https://", false},
        {"https:///path", false},
        {"api.norvelanta.example", false},
        {"https://user:pw@api.norvelanta.example", false},
        {"https://api.norvelanta.example?x=1", false},
        {"https://api.norvelanta.example#f", false},
        {"", false},
    };
    for (const auto &[url, accepted] : rows)
        EXPECT_EQ(AppConfig::isAcceptableBaseUrl(QString::fromLatin1(url)), accepted) << url;
}

TEST(BaseUrl, RejectedOrEmptyCandidatesFallBackToTheDefault)
{
    qunsetenv("NORVELANTA_BASE_URL");
    const QString builtIn = AppConfig::defaultBaseUrl();
    EXPECT_TRUE(AppConfig::isAcceptableBaseUrl(builtIn)) << builtIn.toStdString();
    // An empty candidate, or one that fails the check, falls back to the built-in address; an
    // acceptable one is used as given.
    EXPECT_EQ(AppConfig::chooseBaseUrl({}), builtIn);
    EXPECT_EQ(AppConfig::chooseBaseUrl(QStringLiteral("http://evil.example")), builtIn);
    EXPECT_EQ(AppConfig::chooseBaseUrl(QStringLiteral("https://remote.example")),
              QStringLiteral("https://remote.example"));
}

TEST(BaseUrl, EnvironmentOverridesTheBuiltInAddressWhenAcceptable)
{
    // The guard clears the variable on leaving, so later tests see no override even when an
    // expectation fails.
    const auto restore = qScopeGuard([] { qunsetenv("NORVELANTA_BASE_URL"); });
    qunsetenv("NORVELANTA_BASE_URL");
    const QString builtIn = AppConfig::defaultBaseUrl();

    qputenv("NORVELANTA_BASE_URL", "http://127.0.0.1:8765");
    EXPECT_EQ(AppConfig::defaultBaseUrl(), QStringLiteral("http://127.0.0.1:8765"));
    EXPECT_EQ(AppConfig::chooseBaseUrl({}), QStringLiteral("http://127.0.0.1:8765"));
    // The address given at start wins over a remote (or cached) one.
    EXPECT_EQ(AppConfig::chooseBaseUrl(QStringLiteral("https://remote.example")),
              QStringLiteral("http://127.0.0.1:8765"));

    // An override that fails the check is ignored: the default goes back to the built-in one, and
    // the candidate is used again.
    qputenv("NORVELANTA_BASE_URL", "http://attacker.example");
    EXPECT_EQ(AppConfig::defaultBaseUrl(), builtIn);
    // A rejected one does not hide the remote address.
    EXPECT_EQ(AppConfig::chooseBaseUrl(QStringLiteral("https://remote.example")),
              QStringLiteral("https://remote.example"));
}

} // namespace
