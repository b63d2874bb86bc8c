/*
 * Drives CourseAttachmentPreviewScreen through a test harness that has a fixture HTTP server, a
 * temporary downloads folder, and a HeldSecureStore that blocks key reads until they are released.
 * Web addresses are fetched without the session token. Files in the downloads folder are decrypted
 * in memory from the encryption service's header and keystream, and every other address ends in a
 * failure. Further tests cover keyboard and wheel paging and zoom, deleting an unreadable listed
 * download, closing the screen during a key load or a fetch, time and size limits on a fake clock
 * with messages in two languages, and PDF reading on a worker thread.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <QApplication>
#include <QLabel>
#include <QPdfView>
#include <QScrollBar>
#include <QThread>
#include <QThreadPool>

#include "app/core/services/downloads_test_support.h"
#include "core/modules/module_loader.h"
#include "core/modules/pdf_module.h"
#include "core/providers/api_providers.h"
#include "core/providers/storage_providers.h"
#include "core/services/downloads_folder.h"
#include "core/services/encryption_service.h"
#include "core/widgets/app_buttons.h"
#include "features/courses/presentation/attachment/course_attachment_preview_screen.h"
#include "features/profile/presentation/downloads_notifier.h"
#include "support/api_test_support.h"
#include "support/fixture_server.h"
#include "support/held_secure_store.h"
#include "support/pool_hold.h"
#include "support/run_task.h"
#include "state/clock.h"
#include "state/clock_provider.h"
#include "support/wait_until.h"

using norvelanta::fixture::Reply;
using norvelanta::fixture::Server;
using norvelanta::test::HeldSecureStore;
using norvelanta::test::waitUntil;
using Shown = CourseAttachmentPreviewScreen::Shown;

namespace {

// `pages` pages, each saying its number.
QByteArray pdfBytes(int pages) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer and painter are scoped, so the painter ends and the PDF is finished into the
        // buffer before its bytes are returned.
        QPdfWriter writer(&buffer);
        QPainter painter(&writer);
        for (int page = 1; page <= pages; ++page) {
            // newPage is called only before pages after the first, so exactly `pages` pages are
            // written.
            if (page > 1) writer.newPage();
            painter.drawText(100, 100, QStringLiteral("Page %1").arg(page));
        }
    }
    return buffer.data();
}

// A one-page PDF with fixed text, used as the plain content of stored and served files.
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
    // The harness points the downloads folder at the temporary directory and the secure store at
    // store_, so tests can hold, count and release key reads.
    AttachmentPreviewTest()
        : h(server, api_test::Harness::patient(),
            {downloadsFolderProvider.overrideWithValue(downloads.path()),
             secureStoreProvider.overrideWithValue(std::static_pointer_cast<SecureStore>(store_))}) {}

    // A file stored as a download stores it: our header, then the bytes encrypted.
    QString store(const QString &folder, const QByteArray &plain) {
        auto encryption = h.container.read(encryptionServiceProvider);
        // store_ blocks reads until released; releasing it first lets initialize() read or make
        // the key without waiting.
        store_->release();
        norvelanta::test::runTask(encryption->initialize());
        // The file is the service's new header followed by the plain bytes run through a cipher
        // started at offset 0, the layout the stored-file test shows the screen can read back.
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
        // A fixed size and show() make the screen visible, so the isVisible checks on its children
        // are meaningful.
        screen->resize(390, 780);
        screen->show();
        return screen;
    }

    // downloads is the folder the screen accepts stored files from; elsewhere is a second folder
    // whose files must be refused.
    QTemporaryDir downloads;
    QTemporaryDir elsewhere;
    // Shared with the harness as its secure store; waitingReads() and release() let the tests see
    // and unblock key reads.
    std::shared_ptr<HeldSecureStore> store_ = std::make_shared<HeldSecureStore>();
    Server server;
    api_test::Harness h;
};

TEST_F(AttachmentPreviewTest, AWebAddressIsFetchedWithoutTheTokenAndWithoutTheKey) {
    Reply pdf = Reply::text(onePagePdfBytes().toStdString());
    pdf.contentType = "application/pdf";
    server.reply("GET", "/files/notes.pdf", pdf);
    // Signing in gives the session a token, so the missing authorization header below shows that
    // the token is not sent with the attachment fetch.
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
    // The stored file lies in the downloads folder, so the screen must get the key and decrypt the
    // file to show one page.
    const QString path = store(downloads.path(), onePagePdfBytes());
    auto screen = open(path);
    ASSERT_TRUE(waitUntil([&] { return screen->shown() != Shown::loading; }));
    EXPECT_EQ(screen->shown(), Shown::document);
    EXPECT_EQ(screen->document()->pageCount(), 1);
    // Nothing else was written beside the stored file.
    EXPECT_EQ(QDir(downloads.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("notes.pdf")});
}

TEST_F(AttachmentPreviewTest, AnythingThatIsNotAReadableStoredPdfFails) {
    // outside is a valid stored file, but it sits in the other folder, so only its location can
    // make it fail.
    const QString outside = store(elsewhere.path(), onePagePdfBytes());
    QFile plain(QDir(downloads.path()).filePath(QStringLiteral("plain.pdf")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write(onePagePdfBytes());  // not one of ours: no header
    plain.close();
    // 4000 'x' bytes encrypted correctly: the header is valid, but the decrypted bytes are no PDF.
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
        // pdfFailure is the failure widget's object name, and it must be visible for every kind of
        // failure.
        EXPECT_TRUE(screen->findChild<QWidget *>(QStringLiteral("pdfFailure"))->isVisible());
    }
}

// The document takes the focus as it shows: its keys, the zoom and the page
// number work without a click into it.
TEST_F(AttachmentPreviewTest, TheDocumentPagesAndZoomsFromTheKeyboardAndTheWheel) {
    Reply pdf = Reply::text(pdfBytes(12).toStdString());
    pdf.contentType = "application/pdf";
    server.reply("GET", "/files/notes.pdf", pdf);
    auto screen = open(QString::fromStdString(server.url("/files/notes.pdf")));
    // The window must be active for key clicks to reach the focus widget, so the test waits for it
    // to become active.
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    ASSERT_TRUE(waitUntil([&] { return screen->shown() != Shown::loading; }));
    ASSERT_EQ(screen->shown(), Shown::document);
    QPdfView *view = screen->view();
    // No click is sent: the view must take the focus by itself once the document shows.
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == view; }));
    auto *number = view->findChild<QLabel *>(QStringLiteral("pdfPageNumber"));
    ASSERT_NE(number, nullptr);
    EXPECT_TRUE(number->isVisible());
    EXPECT_EQ(number->text(), QStringLiteral("1 / 12"));

    // Keys go to whichever widget has the focus, so each key tests the focus as well as the key's
    // handling.
    const auto key = [&](int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), modifiers);
    };
    QScrollBar *bar = view->verticalScrollBar();
    // End and Home move the scroll bar to its two ends, and the page label follows between "12 /
    // 12" and "1 / 12".
    key(Qt::Key_End);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(number->text(), QStringLiteral("12 / 12"));
    key(Qt::Key_Home);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(number->text(), QStringLiteral("1 / 12"));
    // PageDown moves by the scroll bar's pageStep; after three downs and one up the value is
    // exactly two steps.
    key(Qt::Key_PageDown);
    EXPECT_EQ(bar->value(), bar->pageStep());
    key(Qt::Key_PageDown);
    key(Qt::Key_PageDown);
    EXPECT_NE(number->text(), QStringLiteral("1 / 12"));
    key(Qt::Key_PageUp);
    EXPECT_EQ(bar->value(), 2 * bar->pageStep());

    // Fitting the width, then by steps of a quarter and back.
    EXPECT_EQ(view->zoomMode(), QPdfView::ZoomMode::FitToWidth);
    // The scroll maximum at fit-to-width is kept to confirm that Ctrl+0 returns to the same
    // layout.
    const int fitted = bar->maximum();
    key(Qt::Key_Plus, Qt::ControlModifier);
    ASSERT_EQ(view->zoomMode(), QPdfView::ZoomMode::Custom);
    const qreal larger = view->zoomFactor();
    key(Qt::Key_Minus, Qt::ControlModifier);
    // Ctrl+minus divides the factor by 1.25, so it undoes one Ctrl+plus step exactly.
    EXPECT_NEAR(view->zoomFactor(), larger / 1.25, 1e-6);
    key(Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(view->zoomMode(), QPdfView::ZoomMode::FitToWidth);
    // processEvents lets the view lay out again after the mode change, before the scroll maximum
    // is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->maximum(), fitted);

    // Where '+' is Shift+'=' (a US layout) the same key with or without
    // Shift zooms in, as '+' does where it needs no Shift.
    const struct {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } zoomIns[] = {
        {"Ctrl+Shift+plus", Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier},
        {"Ctrl+equal", Qt::Key_Equal, Qt::ControlModifier},
        {"Ctrl+Shift+equal", Qt::Key_Equal, Qt::ControlModifier | Qt::ShiftModifier},
        {"Ctrl+keypad plus", Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier},
    };
    for (const auto &zoomIn : zoomIns) {
        SCOPED_TRACE(zoomIn.name);
        // Each case starts again from fit-to-width, so it must reach the same factor as the first
        // Ctrl+plus did.
        key(Qt::Key_0, Qt::ControlModifier);
        ASSERT_EQ(view->zoomMode(), QPdfView::ZoomMode::FitToWidth);
        key(zoomIn.key, zoomIn.modifiers);
        EXPECT_EQ(view->zoomMode(), QPdfView::ZoomMode::Custom);
        EXPECT_NEAR(view->zoomFactor(), larger, 1e-6);
    }
    key(Qt::Key_0, Qt::ControlModifier);
    // Shift with '=' alone types, it does not zoom.
    key(Qt::Key_Equal, Qt::ShiftModifier);
    EXPECT_EQ(view->zoomMode(), QPdfView::ZoomMode::FitToWidth);

    // Ctrl+wheel zooms, by notches; the wheel alone scrolls.
    const auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers) {
        // The event is aimed at the viewport's centre with a vertical angle delta; 120 is one
        // notch.
        const QPointF at = view->viewport()->rect().center();
        QWheelEvent event(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view->viewport(), &event);
    };
    // One notch up gives the same factor as one Ctrl+plus; -240 is two notches down, which divides
    // the factor by 1.25 twice.
    wheel(120, Qt::ControlModifier);
    ASSERT_EQ(view->zoomMode(), QPdfView::ZoomMode::Custom);
    EXPECT_NEAR(view->zoomFactor(), larger, 1e-6);
    wheel(-240, Qt::ControlModifier);
    EXPECT_NEAR(view->zoomFactor(), larger / 1.25 / 1.25, 1e-6);
    const qreal zoomed = view->zoomFactor();
    // Home comes first, so a downward scroll from the plain wheel shows as a value above 0 while
    // the zoom stays unchanged.
    key(Qt::Key_Home);
    wheel(-120, Qt::NoModifier);
    EXPECT_GT(bar->value(), 0);
    EXPECT_DOUBLE_EQ(view->zoomFactor(), zoomed);
}

// A stored lesson file that cannot be read offers to delete the download,
// which takes it off the list; a file the list does not hold offers nothing.
TEST_F(AttachmentPreviewTest, AnUnreadableStoredDownloadCanBeDeleted) {
    h.session().signIn(QStringLiteral("token"));
    // An undecryptable stored file, listed below as lesson 41 so that the failed screen can offer
    // to delete it.
    const QString damaged = store(downloads.path(), QByteArray(4000, 'x'));
    DownloadedLesson lesson;
    lesson.lectureId = 41;
    lesson.title = QStringLiteral("Notes");
    lesson.type = QStringLiteral("file");
    lesson.localPath = damaged;
    lesson.sectionTitle = QStringLiteral("A");
    auto watch = h.container.listen(downloadsNotifierProvider,
                                    [](const QList<DownloadedCourse> *, const QList<DownloadedCourse> &) {});
    norvelanta::test::runTask(h.container.notifier(downloadsNotifierProvider)
                                  .addDownloadedLesson(QStringLiteral("Calculus"), QStringLiteral("calc"), QString(), lesson));
    ASSERT_EQ(h.container.read(downloadsNotifierProvider).size(), 1);

    auto screen = open(damaged);
    ASSERT_TRUE(waitUntil([&] { return screen->shown() != Shown::loading; }));
    ASSERT_EQ(screen->shown(), Shown::failed);
    ASSERT_TRUE(screen->deleteButton()->isVisible());
    QTest::mouseClick(screen->deleteButton(), Qt::LeftButton);
    // Deleting removes both the list entry and the file, and the button then hides.
    ASSERT_TRUE(waitUntil([&] { return h.container.read(downloadsNotifierProvider).isEmpty(); }));
    EXPECT_FALSE(QFile::exists(damaged));
    ASSERT_TRUE(waitUntil([&] { return !screen->deleteButton()->isVisible(); }));

    // A second damaged file that was never added to the list: it fails the same way but offers no
    // delete button.
    const QString unlisted = store(downloads.path(), QByteArray(4000, 'y'));
    auto other = open(unlisted);
    ASSERT_TRUE(waitUntil([&] { return other->shown() != Shown::loading; }));
    EXPECT_EQ(other->shown(), Shown::failed);
    EXPECT_FALSE(other->deleteButton()->isVisible());
}

TEST_F(AttachmentPreviewTest, ClosingWhileTheKeyLoadsLeavesTheLoadToFinishAlone) {
    // The file does not need to exist: the screen first asks the held store for the key, and the
    // test waits until that read is blocked.
    auto screen = open(QDir(downloads.path()).filePath(QStringLiteral("notes.pdf")));
    ASSERT_TRUE(waitUntil([&] { return store_->waitingReads() == 1; }));
    // The screen is destroyed while the key read is still pending, and only then is the read
    // released.
    screen.reset();
    store_->release();
    // The load runs on without the screen: the key is made and stored.
    ASSERT_TRUE(waitUntil([&] { return !store_->inner().entries().isEmpty(); }));
    // No read is left waiting once the key has been stored.
    EXPECT_EQ(store_->waitingReads(), 0);
}

// Connections from this process to `port` on 127.0.0.1 that are still open
// both ways, as the kernel lists them.
int establishedTo(int port) {
    // Reads the kernel's IPv4 TCP table; if it cannot be opened, the function returns -1, which
    // never equals the counts the tests wait for.
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly)) return -1;
    // The remote column is the address and port in upper-case hex, with the port padded to four
    // digits; port 8080, for example, gives 1F90.
    const QString remote = QStringLiteral("0100007F:%1").arg(port, 4, 16, QLatin1Char('0')).toUpper();
    int count = 0;
    for (const QByteArray &line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // fields[2] is the remote address and fields[3] the connection state, where 01 means
        // established.
        if (fields.size() > 3 && QString::fromLatin1(fields[2]) == remote && fields[3] == "01") ++count;
    }
    return count;
}

// The fetch waits no longer than the app's receive time-out (on the app's
// clock) for the next byte: a server that stalls ends in the failure, not an
// endless spinner.
TEST_F(AttachmentPreviewTest, AFetchThatStallsFailsAfterTheReceiveTimeOut) {
    server.reply("GET", "/files/slow.pdf", Reply::stalled());
    // Only the receive time-out is shortened, to 30 seconds, and a FakeClock replaces the app's
    // clock so that time is advanced by hand.
    HttpClientSettings quick = api_test::Harness::patient();
    quick.receiveTimeout = std::chrono::seconds(30);
    auto clock = std::make_shared<state::FakeClock>();
    api_test::Harness impatient(server, quick,
                                {downloadsFolderProvider.overrideWithValue(downloads.path()),
                                 state::clockProvider.overrideWithValue(std::shared_ptr<state::Clock>(clock))});

    auto screen = std::make_unique<CourseAttachmentPreviewScreen>(
        impatient.container, QString::fromStdString(server.url("/files/slow.pdf")), QStringLiteral("Notes"));
    screen->show();
    // Once the request has arrived, 29 seconds are still inside the time-out and the screen keeps
    // loading; two more seconds pass 30 and it shows tooSlow.
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(30)));
    clock->advance(std::chrono::seconds(29));
    QCoreApplication::processEvents();
    EXPECT_EQ(screen->shown(), Shown::loading);
    clock->advance(std::chrono::seconds(2));
    ASSERT_TRUE(waitUntil([&] { return screen->shown() != Shown::loading; }));
    EXPECT_EQ(screen->shown(), Shown::tooSlow);
    // Releases the stalled reply so the server can finish.
    server.releaseStalled();
}

// An attachment past its limits says which one it passed, in the
// interface's language: announced too large (refused at the headers, long
// before its body could have come at this pace), too large without a length,
// stored too large, and a drip that the whole download's limit ends.
TEST_F(AttachmentPreviewTest, AnAttachmentPastItsLimitsSaysWhichInBothLanguages) {
    // The limit is 256 KiB, but the expected message still says 200 MB, so the text does not
    // follow maxBytes.
    constexpr qint64 limit = 256 * 1024;
    // Announced at four times the limit, and so slow that reading up to the
    // limit would take minutes.
    Reply announced = Reply::generated(4 * limit);
    // The whole 1 MiB body is 1024 pieces at 200 ms, about 205 seconds, so a tooLarge result
    // inside waitUntil can only come from the announced length.
    announced.pieceBytes = 1024;
    announced.pieceInterval = std::chrono::milliseconds(200);
    server.reply("GET", "/files/announced.pdf", announced);
    // No length: only the bytes as they come show it is too large.
    server.reply("GET", "/files/unbounded.pdf", Reply::generated(4 * limit, true));
    // A PDF's start, then a byte every 50 ms for ever after.
    Reply drip = Reply::text("%PDF-1.4\n" + std::string(100000, ' '));
    drip.contentType = "application/pdf";
    drip.pieceBytes = 1;
    drip.pieceInterval = std::chrono::milliseconds(50);
    server.reply("GET", "/files/drip.pdf", drip);
    // limit + 1 bytes, one over the limit, stored encrypted in the downloads folder, so a stored
    // file is checked against the size limit too.
    const QString storedLarge = store(downloads.path(), QByteArray(limit + 1, 'x'));

    AttachmentLimits limits;
    limits.maxBytes = limit;
    limits.wholeDownload = std::chrono::minutes(5);
    limits.receiveTimeout = std::chrono::milliseconds(0);  // only the whole download's limit
    auto clock = std::make_shared<state::FakeClock>();
    api_test::Harness limited(server, api_test::Harness::patient(),
                              {downloadsFolderProvider.overrideWithValue(downloads.path()),
                               secureStoreProvider.overrideWithValue(std::static_pointer_cast<SecureStore>(store_)),
                               attachmentLimitsProvider.overrideWithValue(limits),
                               state::clockProvider.overrideWithValue(std::shared_ptr<state::Clock>(clock))});

    const QString tooLargeEn = QStringLiteral("This PDF is larger than 200 MB and cannot be opened.");
    const QString tooLargeAr = QStringLiteral(u"حجم ملف PDF هذا أكبر من 200 ميغابايت ولا يمكن فتحه.");
    const QString tooSlowEn = QStringLiteral("This PDF took too long to download. Check your connection and try again.");
    const QString tooSlowAr =
        QStringLiteral(u"استغرق تنزيل ملف PDF هذا وقتًا طويلًا. تحقّق من اتصالك وحاول مرة أخرى.");
    const struct {
        const char *what;
        const char *language;
        QString address;
        Shown shown;
        QString text;
    } cases[] = {
        {"announced", "en", QString::fromStdString(server.url("/files/announced.pdf")), Shown::tooLarge, tooLargeEn},
        {"announced", "ar", QString::fromStdString(server.url("/files/announced.pdf")), Shown::tooLarge, tooLargeAr},
        {"unbounded", "en", QString::fromStdString(server.url("/files/unbounded.pdf")), Shown::tooLarge, tooLargeEn},
        {"stored", "ar", storedLarge, Shown::tooLarge, tooLargeAr},
        {"drip", "en", QString::fromStdString(server.url("/files/drip.pdf")), Shown::tooSlow, tooSlowEn},
        {"drip", "ar", QString::fromStdString(server.url("/files/drip.pdf")), Shown::tooSlow, tooSlowAr},
    };
    // The default locale is saved and then restored after the loop, because each case sets it to
    // choose the message language.
    const QLocale before;
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + c.language);
        QLocale::setDefault(QLocale(QString::fromUtf8(c.language)));
        // Requests are cleared so that waitForRequests(1) waits for this case's fetch and not for
        // an earlier one.
        server.clearRequests();
        CourseAttachmentPreviewScreen screen(limited.container, c.address, QStringLiteral("Notes"));
        screen.resize(390, 780);
        screen.show();
        // For slow cases the fake clock moves to one second before the whole-download limit, where
        // the screen must still be loading, and then two seconds further, past the limit.
        if (c.shown == Shown::tooSlow) {
            ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(30)));
            clock->advance(limits.wholeDownload - std::chrono::seconds(1));
            QCoreApplication::processEvents();
            EXPECT_EQ(screen.shown(), Shown::loading);
            clock->advance(std::chrono::seconds(2));
        }
        ASSERT_TRUE(waitUntil([&] { return screen.shown() != Shown::loading; }));
        EXPECT_EQ(screen.shown(), c.shown);
        auto *message = screen.findChild<QLabel *>(QStringLiteral("pdfFailure"));
        ASSERT_NE(message, nullptr);
        EXPECT_TRUE(message->isVisible());
        EXPECT_EQ(message->text(), c.text);
    }
    QLocale::setDefault(before);
}

// The document is read on a worker: with every worker held it is not
// shown, and it is once they run; load() never answers at once.
TEST_F(AttachmentPreviewTest, TheDocumentIsReadOffTheWindowsThread) {
    // Uses the PDF module's preview directly, without the screen.
    PdfModule *pdf = h.container.read(appModulesProvider)->pdf();
    ASSERT_NE(pdf, nullptr);
    PdfPreview *preview = pdf->createPreview(nullptr);
    // The preview's widget is owned here, so it is deleted when the test ends.
    std::unique_ptr<QWidget> owner(preview->widget());
    std::optional<bool> shown;
    const QByteArray three = pdfBytes(3);
    // The load is started while the workers are held; shown must still be unset when load()
    // returns and must be set only after a worker runs.
    EXPECT_TRUE(norvelanta::test::waitsForAWorker(
        [&] {
            preview->load(three, [&shown](bool ok) { shown = ok; });
            EXPECT_FALSE(shown.has_value());
        },
        [&] { return shown.has_value(); }));
    ASSERT_TRUE(shown.has_value());
    EXPECT_TRUE(*shown);
    EXPECT_EQ(preview->document()->pageCount(), 3);
    EXPECT_EQ(preview->view()->document(), preview->document());
    // The finished document lives on the calling thread, not on the worker that read it.
    EXPECT_EQ(preview->document()->thread(), QThread::currentThread());

    // A view closed while it reads drops the document quietly.
    PdfPreview *closing = pdf->createPreview(nullptr);
    bool called = false;
    closing->load(pdfBytes(2), [&called](bool) { called = true; });
    // The widget is deleted mid-load; the zero wait, the pool drain and processEvents let the
    // worker and any queued callback run before the test checks that the callback never fired.
    delete closing->widget();
    QTest::qWait(0);
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
}

TEST_F(AttachmentPreviewTest, LeavingTheScreenAbortsTheFetch) {
    server.reply("GET", "/files/slow.pdf", Reply::stalled());
    auto screen = open(QString::fromStdString(server.url("/files/slow.pdf")));
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(30)));
    // Confirms exactly one established connection to the server before the screen is destroyed.
    ASSERT_TRUE(waitUntil([&] { return establishedTo(server.port()) == 1; })) << establishedTo(server.port());

    screen.reset();

    // Destroying the screen must close the connection, so the count drops to 0 while the stalled
    // reply is still held.
    EXPECT_TRUE(waitUntil([&] { return establishedTo(server.port()) == 0; })) << establishedTo(server.port());
    server.releaseStalled();
}

} // namespace
