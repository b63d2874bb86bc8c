/*
 * Drives ImagePickerService with Qt's own file dialog so the tests can reach into it offscreen.
 * They cover cancelling, picking by typed name, Enter or double click, the dialog's language and
 * direction, and the service going away while a pick is open. Each pick runs as a coroutine whose
 * result lands in a shared Outcome. A test can therefore start the pick, act on service.dialog()
 * and then read done and path. The fixtures load the catalogue first, since the dialog's file-kind
 * names come from it.
 */
#include <gtest/gtest.h>

#include <memory>

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QCompleter>
#include <QListView>
#include <QPointer>
#include <QTest>
#include <QTemporaryDir>
#include <QWidget>

#include "core/services/image_picker_service.h"
#include "generated/l10n/app_localizations.h"
#include "support/wait_until.h"

namespace {

struct Outcome {
    bool done = false;
    std::optional<QString> path;
};

// The Outcome is shared, so the result stays readable after the coroutine finishes, whenever the
// dialog ends it.
QCoro::Task<> capture(QCoro::Task<std::optional<QString>> task, std::shared_ptr<Outcome> outcome) {
    outcome->path = co_await task;
    outcome->done = true;
}

// The dialog names its file kinds from the catalogue, as the app has it
// loaded before any screen opens.
class WithTheCatalogue : public ::testing::Test {
protected:
    // The catalogue is loaded in the base constructor, so it is in place before any member service
    // of a derived fixture is built.
    WithTheCatalogue() { AppLocalizations::load(QStringLiteral("en")); }
};
using ImagePickerServiceLifetimeTest = WithTheCatalogue;
using ImagePickerServiceHeldByItsPickTest = WithTheCatalogue;

class ImagePickerServiceTest : public WithTheCatalogue {
protected:
    // Qt's own dialog, which the test can drive offscreen.
    ImagePickerService service{QFileDialog::DontUseNativeDialog};
    // Every path handed to the pick's callback, in order.
    QStringList picked;

    // Starts the pick without awaiting it. processEvents lets the dialog appear, and the outcome
    // is returned while the dialog is still open.
    std::shared_ptr<Outcome> pick(ImageSource source) {
        auto outcome = std::make_shared<Outcome>();
        capture(service.pickImage([this](const QString &path) { picked.append(path); }, source), outcome);
        QCoreApplication::processEvents();
        return outcome;
    }
};

TEST_F(ImagePickerServiceTest, CancellingGivesNoneAndNoCall) {
    for (const ImageSource source : {ImageSource::Gallery, ImageSource::Camera}) {
        const auto outcome = pick(source);
        QFileDialog *dialog = service.dialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(outcome->done) << "the dialog does not block";
        // The first filter is the images one, and it lists png.
        EXPECT_TRUE(dialog->nameFilters().constFirst().contains(QStringLiteral("*.png")));
        // Rejecting ends the pick at once: done becomes true with no path.
        dialog->reject();
        ASSERT_TRUE(outcome->done);
        EXPECT_EQ(outcome->path, std::nullopt);
    }
    EXPECT_TRUE(picked.isEmpty());
}

// The dialog is a window of its own: it takes the interface's language
// and its direction from the default locale, and its file kinds are named
// in that language too.
TEST_F(ImagePickerServiceTest, TheDialogSpeaksTheInterfacesLanguage) {
    struct Row {
        QLocale::Language language;
        const char *code;
        const char *images;
        const char *all;
    };
    for (const Row &row : {Row{QLocale::Arabic, "ar", "الصور (", "كل الملفات (*)"},
                           Row{QLocale::English, "en", "Images (", "All files (*)"}}) {
        // The default locale is set before the pick so the new dialog takes it, and the catalogue
        // is reloaded for the file-kind names.
        QLocale::setDefault(QLocale(row.language));
        AppLocalizations::load(QString::fromLatin1(row.code));
        pick(ImageSource::Gallery);
        QFileDialog *dialog = service.dialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->locale().language(), row.language);
        EXPECT_EQ(dialog->layoutDirection(), row.language == QLocale::Arabic ? Qt::RightToLeft : Qt::LeftToRight);
        const QStringList filters = dialog->nameFilters();
        ASSERT_EQ(filters.size(), 2);
        EXPECT_TRUE(filters[0].startsWith(QString::fromUtf8(row.images))) << filters[0].toStdString();
        EXPECT_TRUE(filters[0].contains(QStringLiteral("*.png")));
        EXPECT_EQ(filters[1], QString::fromUtf8(row.all));
        // The dialog is closed so that the next row's pick opens a new one.
        dialog->reject();
    }
}

TEST_F(ImagePickerServiceTest, APickedFileIsPassedOnAndReturned) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("receipt.png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Writes a real file at the path so the dialog has an existing image file to open.
    file.write("\x89PNG\r\n\x1a\n");
    file.close();

    const auto outcome = pick(ImageSource::Gallery);
    QFileDialog *dialog = service.dialog();
    ASSERT_NE(dialog, nullptr);
    // As a user does: the name typed, then Open.
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    // Puts the full path in the name field, then accepts, as pressing Open does.
    name->setText(path);
    static_cast<QDialog *>(dialog)->accept();
    ASSERT_TRUE(outcome->done);
    EXPECT_EQ(outcome->path, path);
    EXPECT_EQ(picked, QStringList{path});
}

// Destroying the service while its dialog is open ends the pick with no path and never calls the
// callback.
TEST_F(ImagePickerServiceLifetimeTest, AServiceThatGoesEndsItsPickWithNone) {
    auto service = std::make_unique<ImagePickerService>(QFileDialog::DontUseNativeDialog);
    auto outcome = std::make_shared<Outcome>();
    bool called = false;
    capture(service->pickImage([&](const QString &) { called = true; }), outcome);
    ASSERT_NE(service->dialog(), nullptr);
    service.reset();
    ASSERT_TRUE(outcome->done);
    EXPECT_EQ(outcome->path, std::nullopt);
    EXPECT_FALSE(called);
}

// The way the receipt picker uses the service: the pick's coroutine holds
// the only reference, so the service ends inside the dialog's own signal
// once the pick is made. The dialog must outlive that signal.
QCoro::Task<> pickHoldingTheOnlyReference(std::shared_ptr<ImagePickerService> service,
                                          std::shared_ptr<Outcome> outcome) {
    auto pick = service->pickImage([](const QString &) {});
    outcome->path = co_await std::move(pick);
    outcome->done = true;
}

TEST_F(ImagePickerServiceHeldByItsPickTest, APickByEnterOrByDoubleClickEndsCleanly) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("receipt.png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\x89PNG\r\n\x1a\n");
    file.close();

    enum class Way { EnterInTheNameField, DoubleClickOnTheFile };
    for (const Way way : {Way::EnterInTheNameField, Way::DoubleClickOnTheFile}) {
        SCOPED_TRACE(way == Way::EnterInTheNameField ? "Enter" : "double click");
        auto service = std::make_shared<ImagePickerService>(QFileDialog::DontUseNativeDialog);
        auto outcome = std::make_shared<Outcome>();
        // The pick is started but not kept. After service.reset(), its coroutine holds the only
        // reference.
        pickHoldingTheOnlyReference(service, outcome);
        // A QPointer turns null when the dialog is deleted, so the end of each round can tell
        // whether it went.
        const QPointer<QFileDialog> dialog = service->dialog();
        ASSERT_NE(dialog, nullptr);
        service.reset();
        // Opens the folder that holds the file, so the completer and the list can find it.
        dialog->setDirectory(dir.path());
        // Keys and clicks need a window that is actually shown.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));

        if (way == Way::EnterInTheNameField) {
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            dialog->activateWindow();
            // Key events reach the active window only, so the test waits for it to become active.
            ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
            name->setFocus();
            // As typed: the completer offers the file, and Enter goes
            // through the completer's popup to the name field.
            QTest::keyClicks(name, path);
            ASSERT_NE(name->completer(), nullptr);
            // Completion is asynchronous, so the test waits for the popup before pressing Return
            // in it.
            ASSERT_TRUE(norvelanta::test::waitUntil([&] { return name->completer()->popup()->isVisible(); }));
            QTest::keyClick(name->completer()->popup(), Qt::Key_Return);
        } else {
            auto *list = dialog->findChild<QListView *>(QStringLiteral("listView"));
            ASSERT_NE(list, nullptr);
            QModelIndex item;
            // The dialog's list fills in asynchronously, so the test waits until the file's row
            // appears.
            ASSERT_TRUE(norvelanta::test::waitUntil([&] {
                const QModelIndex root = list->rootIndex();
                for (int row = 0; row < list->model()->rowCount(root); ++row) {
                    const QModelIndex index = list->model()->index(row, 0, root);
                    if (index.data().toString() == QStringLiteral("receipt.png"))
                        item = index;
                }
                return item.isValid();
            }));
            const QPoint centre = list->visualRect(item).center();
            // A click and then a double click at the item's centre, the way a user opens a file
            // from the list.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
        }
        ASSERT_TRUE(norvelanta::test::waitUntil([&] { return outcome->done; }));
        EXPECT_EQ(outcome->path, path);
        // Let go once its signal is over, never inside it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Once the deferred deletes have run, the dialog is gone instead of left alive after its
        // service.
        EXPECT_TRUE(dialog.isNull());
    }
}

} // namespace
