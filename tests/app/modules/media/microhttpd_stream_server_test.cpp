#include "modules/media/microhttpd_stream_server.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "core/modules/media_module.h"
#include "core/modules/module_loader.h"
#include "core/services/file_key.h"
#include "support/raw_client.h"
#include "support/wait_until.h"

namespace microhttpd_stream_server_test {

using namespace std::chrono_literals;
using norvelanta::test::RawClient;
using norvelanta::test::waitUntil;

constexpr qint64 kBigSize = 16 * 1024 * 1024;

// The media module's server over a downloads folder with one large stored
// file of zeros, reached as the app reaches it: through the module's entry.
struct ServerFixture {
    QTemporaryDir dir;
    QString downloads = dir.path() + QStringLiteral("/downloads");
    QString big = downloads + QStringLiteral("/course-1/big");
    QByteArray key = QByteArray(32, '\x5a');
    ModuleLoader modules{ModuleLoader::imageFolder()};
    std::unique_ptr<StreamServer> server;
    QByteArray target;

    explicit ServerFixture(StreamServerSettings settings) {
        QDir().mkpath(downloads + QStringLiteral("/course-1"));
        const FileKey fileKey(key);
        const QByteArray header = fileKey.newFileHeader();
        QFile file(big);
        file.open(QIODevice::WriteOnly);
        file.write(header + fileKey.cipherAt(header, 0).process(QByteArray(kBigSize, '\0')));
        file.close();
        MediaModule *media = modules.media();
        if (media == nullptr) return;
        settings.downloadsFolder = downloads;
        server = media->createStreamServer(settings);
        server->setKey(key);
        target = QUrl(server->streamUrl(big)).toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority);
    }

    int port() const { return server->port(); }
    QByteArray request(qint64 start, qint64 end) const {
        return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port()) +
               "\r\nRange: bytes=" + QByteArray::number(start) + '-' + QByteArray::number(end) + "\r\n\r\n";
    }
    // A new connection that has had one small answer and is idle after it.
    std::unique_ptr<RawClient> idleConnection() const {
        auto client = std::make_unique<RawClient>(port());
        client->send(request(0, 9));
        const auto answer = client->receiveAnswer();
        EXPECT_EQ(answer.status, 206);
        EXPECT_EQ(answer.body, QByteArray(10, '\0'));
        return client;
    }
    // Until the server counts `open` connections, none of them busy.
    bool settlesAt(int open) const {
        return waitUntil([&] {
            const StreamServer::Connections now = server->connections();
            return now.open == open && now.busy == 0;
        });
    }
};

struct BoundCase {
    const char *name;
    unsigned maxConnections;
    std::chrono::seconds idleTimeout;
    std::function<void(ServerFixture &)> run;
};

void PrintTo(const BoundCase &c, std::ostream *out) {
    *out << c.name;
}

class StreamServerBoundsTest : public ::testing::TestWithParam<BoundCase> {};

TEST_P(StreamServerBoundsTest, Holds) {
    const BoundCase &c = GetParam();
    StreamServerSettings settings;
    settings.maxConnections = c.maxConnections;
    settings.idleTimeout = c.idleTimeout;
    ServerFixture f(settings);
    ASSERT_NE(f.server, nullptr) << f.modules.errorString(ModuleLoader::Module::media).toStdString();
    c.run(f);
}

// Idle connections, one after another, up to one past the bound: the first
// is closed and the rest serve on, the count back at the bound.
void boundPlusOne(ServerFixture &f, unsigned bound) {
    std::vector<std::unique_ptr<RawClient>> idle;
    for (unsigned i = 0; i < bound; ++i) {
        idle.push_back(f.idleConnection());
        ASSERT_TRUE(f.settlesAt(int(i + 1))) << i;
    }
    idle.push_back(f.idleConnection());
    EXPECT_TRUE(idle.front()->closedByServer());
    ASSERT_TRUE(f.settlesAt(int(bound)));
    for (size_t i = 1; i < idle.size(); ++i) {
        idle[i]->send(f.request(20, 29));
        EXPECT_EQ(idle[i]->receiveAnswer().status, 206) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    ConnectionsAndTimeOuts, StreamServerBoundsTest,
    testing::Values(
        BoundCase{"TheLongestIdleIsClosedAtTwo", 2, 60s, [](ServerFixture &f) { boundPlusOne(f, 2); }},
        BoundCase{"TheLongestIdleIsClosedAtFive", 5, 60s, [](ServerFixture &f) { boundPlusOne(f, 5); }},
        // A reader mid-body is the longest connection there, and busy: the
        // idle ones made after it go instead, and its answer comes whole.
        BoundCase{"AReaderMidBodyIsNeverClosed", 2, 60s,
                  [](ServerFixture &f) {
                      RawClient reader(f.port());
                      reader.send(f.request(0, kBigSize - 1));
                      ASSERT_TRUE(reader.receiveHeaders().startsWith("HTTP/1.1 206"));
                      ASSERT_EQ(reader.receive(64 * 1024), QByteArray(64 * 1024, '\0'));
                      std::vector<std::unique_ptr<RawClient>> idle;
                      for (int i = 0; i < 4; ++i) {
                          idle.push_back(f.idleConnection());
                          ASSERT_TRUE(waitUntil([&] { return f.server->connections().busy == 1; }));
                      }
                      EXPECT_EQ(reader.receive(kBigSize - 64 * 1024), QByteArray(kBigSize - 64 * 1024, '\0'));
                  }},
        // Once its answer is sent, a connection is idle: the idle time-out
        // closes it.
        BoundCase{"AConnectionIdleAfterItsAnswerTimesOut", 128, 1s,
                  [](ServerFixture &f) {
                      const std::unique_ptr<RawClient> client = f.idleConnection();
                      EXPECT_TRUE(client->closedByServer());
                      EXPECT_TRUE(f.settlesAt(0));
                  }},
        // Without the token, the 403 comes at once: the body it announces is
        // never waited for, and the connection is never counted busy.
        BoundCase{"ARequestWithoutTheTokenIsRefusedBeforeItsBody", 128, 60s,
                  [](ServerFixture &f) {
                      RawClient client(f.port());
                      client.send("POST /stream?path=x HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(f.port()) +
                                  "\r\nContent-Length: 1000000\r\n\r\n");
                      EXPECT_EQ(client.receiveAnswer().status, 403);
                      EXPECT_EQ(f.server->connections().busy, 0);
                  }}),
    [](const testing::TestParamInfo<BoundCase> &info) { return std::string(info.param.name); });

} // namespace microhttpd_stream_server_test
