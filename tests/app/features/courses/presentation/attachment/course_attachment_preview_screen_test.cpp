#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "core/providers/api_providers.h"
#include "core/providers/storage_providers.h"
#include "core/services/downloads_folder.h"
#include "core/services/encryption_service.h"
#include "features/courses/presentation/attachment/course_attachment_preview_screen.h"
#include "support/api_test_support.h"
#include "support/fixture_server.h"
#include "support/held_secure_store.h"
#include "support/run_task.h"
#include "support/wait_until.h"

using norvelanta::fixture::Reply;
using norvelanta::fixture::Server;
using norvelanta::test::HeldSecureStore;
using norvelanta::test::waitUntil;
using Shown = CourseAttachmentPreviewScreen::Shown;

namespace {

QByteArray onePagePdfBytes() {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        QPainter painter(&writer);
        painter.drawText(100, 100, QStringLiteral("Lecture notes"));
    }
    return buffer.data();
}

class AttachmentPreviewTest : public ::testing::Test {
protected:
    AttachmentPreviewTest()
        : h(server, api_test::Harness::patient(),
            {downloadsFolderProvider.overrideWithValue(downloads.path()),
             secureStoreProvider.overrideWithValue(std::static_pointer_cast<SecureStore>(store_))}) {}

    // A file stored as a download stores it: our header, then the bytes encrypted.
    QString store(const QString &folder, const QByteArray &plain) {
        auto encryption = h.container.read(encryptionServiceProvider);
        store_->release();
        norvelanta::test::runTask(encryption->initialize());
        const QByteArray header = encryption->newFileHeader();
        KeystreamCipher cipher = encryption->getCipherAtOffset(header, 0);
        const QString path = QDir(folder).filePath(QStringLiteral("notes.pdf"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(header + cipher.process(plain));
        return path;
    }

    std::unique_ptr<CourseAttachmentPreviewScreen> open(const QString &address) {
        auto screen = std::make_unique<CourseAttachmentPreviewScreen>(h.container, address, QStringLiteral("Notes"));
        screen->resize(390, 780);
        screen->show();
        return screen;
    }

    QTemporaryDir downloads;
    QTemporaryDir elsewhere;
    std::shared_ptr<HeldSecureStore> store_ = std::make_shared<HeldSecureStore>();
    Server server;
    api_test::Harness h;
};

TEST_F(AttachmentPreviewTest, AWebAddressIsFetchedWithoutTheTokenAndWithoutTheKey) {
    Reply pdf = Reply::text(onePagePdfBytes().toStdString());
    pdf.contentType = "application/pdf";
    server.reply("GET", "/files/notes.pdf", pdf);
    h.session().signIn(QStringLiteral("secret-token"));

    auto screen = open(QString::fromStdString(server.url("/files/notes.pdf")));
    EXPECT_EQ(screen->shown(), Shown::loading);
    ASSERT_TRUE(waitUntil([&] { return screen->shown() != Shown::loading; }));
    EXPECT_EQ(screen->shown(), Shown::document);
    EXPECT_EQ(screen->document()->pageCount(), 1);
    ASSERT_EQ(server.requestCount(), 1u);
    EXPECT_FALSE(server.requests()[0].header("authorization").has_value());
    // The key was neither read nor made.
    EXPECT_EQ(store_->waitingReads(), 0);
    EXPECT_TRUE(store_->inner().entries().isEmpty());
}

TEST_F(AttachmentPreviewTest, AStoredFileIsDecryptedInMemory) {
    const QString path = store(downloads.path(), onePagePdfBytes());
    auto screen = open(path);
    ASSERT_TRUE(waitUntil([&] { return screen->shown() != Shown::loading; }));
    EXPECT_EQ(screen->shown(), Shown::document);
    EXPECT_EQ(screen->document()->pageCount(), 1);
    // Nothing else was written beside the stored file.
    EXPECT_EQ(QDir(downloads.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("notes.pdf")});
}

TEST_F(AttachmentPreviewTest, AnythingThatIsNotAReadableStoredPdfFails) {
    const QString outside = store(elsewhere.path(), onePagePdfBytes());
    QFile plain(QDir(downloads.path()).filePath(QStringLiteral("plain.pdf")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write(onePagePdfBytes());  // not one of ours: no header
    plain.close();
    const QString garbage = store(downloads.path(), QByteArray(4000, 'x'));

    struct Case {
        const char *what;
        QString address;
    } cases[] = {
        {"missing", QDir(downloads.path()).filePath(QStringLiteral("gone.pdf"))},
        {"outside the downloads folder", outside},
        {"through .. out of the folder", downloads.path() + QStringLiteral("/../") +
                                            QDir(downloads.path()).relativeFilePath(outside)},
        {"a plain file", plain.fileName()},
        {"decrypts to no PDF", garbage},
        {"a web address that fails", QString::fromStdString(server.url("/files/none.pdf"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto screen = open(c.address);
        ASSERT_TRUE(waitUntil([&] { return screen->shown() != Shown::loading; }));
        EXPECT_EQ(screen->shown(), Shown::failed);
        EXPECT_TRUE(screen->findChild<QWidget *>(QStringLiteral("pdfFailure"))->isVisible());
    }
}

TEST_F(AttachmentPreviewTest, ClosingWhileTheKeyLoadsLeavesTheLoadToFinishAlone) {
    auto screen = open(QDir(downloads.path()).filePath(QStringLiteral("notes.pdf")));
    ASSERT_TRUE(waitUntil([&] { return store_->waitingReads() == 1; }));
    screen.reset();
    store_->release();
    // The load runs on without the screen: the key is made and stored.
    ASSERT_TRUE(waitUntil([&] { return !store_->inner().entries().isEmpty(); }));
    EXPECT_EQ(store_->waitingReads(), 0);
}

// Connections from this process to `port` on 127.0.0.1 that are still open
// both ways, as the kernel lists them.
int establishedTo(int port) {
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly)) return -1;
    const QString remote = QStringLiteral("0100007F:%1").arg(port, 4, 16, QLatin1Char('0')).toUpper();
    int count = 0;
    for (const QByteArray &line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 3 && QString::fromLatin1(fields[2]) == remote && fields[3] == "01") ++count;
    }
    return count;
}

// The fetch waits no longer than the app's receive time-out for the next
// byte: a server that stalls ends in the failure, not an endless spinner.
TEST_F(AttachmentPreviewTest, AFetchThatStallsFailsAfterTheReceiveTimeOut) {
    server.reply("GET", "/files/slow.pdf", Reply::stalled());
    HttpClientSettings quick = api_test::Harness::patient();
    quick.receiveTimeout = std::chrono::milliseconds(300);
    api_test::Harness impatient(server, quick, {downloadsFolderProvider.overrideWithValue(downloads.path())});

    auto screen = std::make_unique<CourseAttachmentPreviewScreen>(
        impatient.container, QString::fromStdString(server.url("/files/slow.pdf")), QStringLiteral("Notes"));
    screen->show();

    ASSERT_TRUE(waitUntil([&] { return screen->shown() != Shown::loading; }));
    EXPECT_EQ(screen->shown(), Shown::failed);
    server.releaseStalled();
}

TEST_F(AttachmentPreviewTest, LeavingTheScreenAbortsTheFetch) {
    server.reply("GET", "/files/slow.pdf", Reply::stalled());
    auto screen = open(QString::fromStdString(server.url("/files/slow.pdf")));
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(30)));
    ASSERT_TRUE(waitUntil([&] { return establishedTo(server.port()) == 1; })) << establishedTo(server.port());

    screen.reset();

    EXPECT_TRUE(waitUntil([&] { return establishedTo(server.port()) == 0; })) << establishedTo(server.port());
    server.releaseStalled();
}

} // namespace
