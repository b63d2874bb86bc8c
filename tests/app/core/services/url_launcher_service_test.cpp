/*
 * Tests UrlLauncherService. launch opens only http and https links through the recorded opener,
 * logs "Could not launch" for other schemes and throws UrlLaunchError for malformed URLs.
 * launchWhatsApp opens an app link when the desktop has a whatsapp scheme handler, and the wa.me
 * page otherwise. Desktop fakes the XDG configuration and data folders that xdg-mime reads, and
 * restores the environment when it goes out of scope.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrlQuery>

#include "core/services/url_launcher_service.h"
#include "support/log_capture.h"
#include "support/run_task.h"
#include "support/url_recorder.h"

namespace {

using norvelanta::test::runTask;
using norvelanta::test::UrlRecorder;

// A desktop with or without a handler for whatsapp: links, as xdg-mime sees it.
class Desktop {
public:
    explicit Desktop(bool whatsAppHandler) {
        const QDir root(dir.path());
        root.mkpath(QStringLiteral("config"));
        root.mkpath(QStringLiteral("data/applications"));
        if (whatsAppHandler) {
            // The default-applications list points the whatsapp scheme at chat.desktop, and the
            // entry written next declares that it handles the scheme.
            write(root.filePath(QStringLiteral("config/mimeapps.list")),
                  "[Default Applications]\nx-scheme-handler/whatsapp=chat.desktop\n");
            write(root.filePath(QStringLiteral("data/applications/chat.desktop")),
                  "[Desktop Entry]\nType=Application\nName=Chat\nExec=true %u\nMimeType=x-scheme-handler/whatsapp;\n");
        }
        set("XDG_CONFIG_HOME", root.filePath(QStringLiteral("config")));
        set("XDG_CONFIG_DIRS", root.filePath(QStringLiteral("none")));
        set("XDG_DATA_HOME", root.filePath(QStringLiteral("data")));
        set("XDG_DATA_DIRS", root.filePath(QStringLiteral("none")));
        set("XDG_CURRENT_DESKTOP", QString());
        set("KDE_FULL_SESSION", QString());
    }
    // Puts back each variable it changed: the value it had, or unset if it had none.
    ~Desktop() {
        for (const auto &[name, value] : saved)
            value ? qputenv(name, *value) : qunsetenv(name);
    }

private:
    // ASSERT_TRUE in a void helper returns only from the helper, so a failed open skips the write
    // and the test carries on.
    static void write(const QString &path, const char *text) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    void set(const char *name, const QString &value) {
        // The earlier value is saved before the change so the destructor can restore it. An empty
        // value unsets the variable instead of setting it to empty.
        saved.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        value.isEmpty() ? qunsetenv(name) : qputenv(name, value.toUtf8());
    }

    QTemporaryDir dir;
    std::vector<std::pair<const char *, std::optional<QByteArray>>> saved;
};

struct LaunchCase {
    const char *name;
    const char *url;
    bool opened;
};

// Lets gtest print a case by its name in failure messages.
void PrintTo(const LaunchCase &c, std::ostream *os) {
    *os << c.name;
}

class LaunchTest : public ::testing::TestWithParam<LaunchCase> {};

TEST_P(LaunchTest, OpensWebLinksOnly) {
    const LaunchCase &c = GetParam();
    UrlRecorder recorder;
    LogCapture log;
    runTask(UrlLauncherService::launch(QString::fromUtf8(c.url)));
    if (c.opened) {
        // An opened link is passed on unchanged and raises no critical message under the
        // norvelanta category.
        ASSERT_EQ(recorder.opened.size(), 1);
        EXPECT_EQ(recorder.opened.front().toString(), QString::fromUtf8(c.url));
        EXPECT_EQ(log.count(QtCriticalMsg, QStringLiteral("norvelanta")), 0);
    } else {
        EXPECT_TRUE(recorder.opened.isEmpty());
        // A refused link opens nothing and logs exactly one line naming it.
        ASSERT_EQ(log.messages().size(), 1u);
        EXPECT_EQ(log.messages().front().text, QStringLiteral("Could not launch ") + QString::fromUtf8(c.url));
    }
}

// Only the http and https cases open; a file path, a script, a mail address and a host without a
// scheme are refused. The case name also names each test instance.
INSTANTIATE_TEST_SUITE_P(Cases, LaunchTest,
                         ::testing::Values(LaunchCase{"Https", "https://example.com/pay?id=4", true},
                                           LaunchCase{"Http", "http://example.com/", true},
                                           LaunchCase{"File", "file:///etc/passwd", false},
                                           LaunchCase{"Javascript", "javascript:alert(1)", false},
                                           LaunchCase{"Mail", "mailto:a@b.c", false},
                                           LaunchCase{"NoScheme", "example.com/a", false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(LaunchFailureTest, AMalformedUrlReachesTheCaller) {
    UrlRecorder recorder;
    // A space in the host, an invalid percent escape and an unclosed IPv6 bracket are errors the
    // caller must see, not refusals that are only logged.
    for (const char *url : {"https://exa mple.com/", "https://example.com/%zz", "http://[::1/"})
        EXPECT_THROW(runTask(UrlLauncherService::launch(QString::fromUtf8(url))), UrlLaunchError) << url;
    EXPECT_TRUE(recorder.opened.isEmpty());
}

struct WhatsAppCase {
    const char *name;
    const char *phone;
    const char *appLink;
    const char *webLink;
};

void PrintTo(const WhatsAppCase &c, std::ostream *os) {
    *os << c.name;
}

class WhatsAppTest : public ::testing::TestWithParam<WhatsAppCase> {};

TEST_P(WhatsAppTest, OpensTheAppWithAHandlerElseTheWebPage) {
    const WhatsAppCase &c = GetParam();
    const QString phone = QString::fromUtf8(c.phone);
    for (const bool handler : {true, false}) {
        // Scoped to one pass, so the environment is restored before the next pass builds a desktop
        // without the handler.
        const Desktop desktop(handler);
        UrlRecorder recorder;
        runTask(UrlLauncherService::launchWhatsApp(phone), std::chrono::seconds(10));
        ASSERT_EQ(recorder.opened.size(), 1) << (handler ? "with" : "without") << " a handler";
        const QUrl url = recorder.opened.front();
        if (handler) {
            // The whole encoded link is compared byte for byte.
            EXPECT_EQ(url.toEncoded(), QByteArray(c.appLink));
            // The phone is one value, whatever it holds.
            EXPECT_EQ(QUrlQuery(url).queryItemValue(QStringLiteral("phone"), QUrl::FullyDecoded), phone);
            // The text parameter is present but empty.
            EXPECT_EQ(QUrlQuery(url).queryItemValue(QStringLiteral("text")), QString());
        } else {
            EXPECT_EQ(url.toEncoded(), QByteArray(c.webLink));
            EXPECT_EQ(url.host(), QStringLiteral("wa.me"));
        }
    }
}

// The phone is percent-encoded as one value. A plus sign and a space become %2B and %20, an
// ampersand and an equals sign cannot start a new query item, and slashes cannot add path segments
// to the web link. An empty phone leaves an empty value and a double slash.
INSTANTIATE_TEST_SUITE_P(
    Phones, WhatsAppTest,
    ::testing::Values(
        WhatsAppCase{"Digits", "201001234567",
                     "whatsapp://send?phone=201001234567&text=", "https://wa.me/201001234567/?text="},
        WhatsAppCase{"Plus", "+20 100", "whatsapp://send?phone=%2B20%20100&text=", "https://wa.me/%2B20%20100/?text="},
        WhatsAppCase{"Ampersand", "1&text=hi",
                     "whatsapp://send?phone=1%26text%3Dhi&text=", "https://wa.me/1%26text%3Dhi/?text="},
        WhatsAppCase{"Slash", "../1/x", "whatsapp://send?phone=..%2F1%2Fx&text=", "https://wa.me/..%2F1%2Fx/?text="},
        WhatsAppCase{"Empty", "", "whatsapp://send?phone=&text=", "https://wa.me//?text="}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

