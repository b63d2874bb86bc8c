/*
 * Tests isWebAddress and playableSource against a temporary downloads folder holding one real file
 * in a subfolder named httpdocs. Each case gives whether the source counts as a web address and
 * what playableSource returns: a web address unchanged, an existing file inside the folder as its
 * path, and no value otherwise.
 */
#include <gtest/gtest.h>

#include <optional>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/player/media_source.h"

namespace {

// Only "http://" and "https://" make a web address; anything else is a path,
// played only as a regular file inside the downloads folder.
TEST(MediaSourceTest, OnlyTheTwoWebSchemesMakeAWebAddress) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Canonical, so the stored path built from it is already in the form the case expects
    // playableSource to return unchanged.
    const QString downloads = QDir(dir.path()).canonicalPath();
    ASSERT_TRUE(QDir().mkpath(downloads + QStringLiteral("/httpdocs")));
    const QString stored = downloads + QStringLiteral("/httpdocs/a.mp4");
    QFile file(stored);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One byte is enough for the path to name an existing regular file.
    file.write("x");
    file.close();

    const struct {
        const char *what;
        QString source;
        bool web;
        // No value means the source cannot be played at all.
        std::optional<QString> playable;
    } cases[] = {
        {"http", QStringLiteral("http://cdn.example/a.mp4"), true, QStringLiteral("http://cdn.example/a.mp4")},
        {"https", QStringLiteral("https://cdn.example/a.mp4"), true, QStringLiteral("https://cdn.example/a.mp4")},
        {"a relative path starting with http", QStringLiteral("httpdocs/a.mp4"), false, std::nullopt},
        {"a stored path under a folder named httpdocs", stored, false, stored},
        {"http with one slash", QStringLiteral("http:/cdn.example/a.mp4"), false, std::nullopt},
        {"https without slashes", QStringLiteral("https:cdn.example/a.mp4"), false, std::nullopt},
        {"an upper-case scheme", QStringLiteral("HTTPS://cdn.example/a.mp4"), false, std::nullopt},
    };
    // Both functions are checked on each source, so a source can pass one check and fail the
    // other.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(isWebAddress(c.source), c.web);
        EXPECT_EQ(playableSource(c.source, downloads), c.playable);
    }
}

} // namespace
