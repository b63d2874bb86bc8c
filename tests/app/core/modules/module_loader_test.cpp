/*
 * Tests the loader that opens the PDF, web and media modules from a folder of shared libraries.
 * ModuleLoaderTest owns a temporary folder, and tests copy built modules into it under the file
 * names the loader looks for. The loader cases check that each module is looked for only once per
 * loader, and that a file of another kind, another interface version or with an unresolved symbol
 * is refused with a reason. They also check that a loaded module stays mapped after its file is
 * removed. A separate test calls each real module's entry function directly with several versions,
 * and a parameterised suite builds every screen that needs a module over an empty folder and reads
 * the missing-module message in English and Arabic.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <memory>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLibrary>
#include <QPdfDocument>
#include <QTemporaryDir>
#include <QTest>

#include "core/modules/media_module.h"
#include "core/modules/module_entry.h"
#include "core/modules/module_loader.h"
#include "core/modules/pdf_module.h"
#include "core/modules/web_module.h"
#include "core/player/video_player.h"
#include "core/player/video_surface.h"
#include "core/widgets/module_missing_view.h"
#include "features/checkout/presentation/payment_webview_screen.h"
#include "features/courses/presentation/attachment/course_attachment_preview_screen.h"
#include "features/courses/presentation/meeting/course_meeting_webview_screen.h"
#include "features/courses/presentation/player/course_video_player_screen.h"
#include "generated/l10n/app_localizations.h"
#include "support/api_test_support.h"
#include "support/fixture_server.h"

namespace {

using Module = ModuleLoader::Module;

class ModuleLoaderTest : public ::testing::Test {
protected:
    // Every test copies files into this folder or points a loader at it, so nothing can go on if
    // it was not created.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Gives the path inside the temporary folder where the loader expects a module, e.g.
    // "libapp_pdf.so" becomes the folder's path followed by "/libapp_pdf.so".
    QString planted(const QString &name) const { return dir.filePath(name); }

    QTemporaryDir dir;
};

TEST_F(ModuleLoaderTest, AMissingModuleStaysMissingForTheRunAndSaysWhere) {
    // The folder is still empty here, so all three accessors must come back null.
    ModuleLoader loader(dir.path());

    EXPECT_EQ(loader.pdf(), nullptr);
    EXPECT_EQ(loader.web(), nullptr);
    EXPECT_EQ(loader.media(), nullptr);
    // The reason must name the full path that was tried, not only the bare file name.
    EXPECT_TRUE(loader.errorString(Module::pdf).contains(planted(QStringLiteral("libapp_pdf.so"))))
        << loader.errorString(Module::pdf).toStdString();

    // Tried once: a module that turns up later is not looked for again.
    ASSERT_TRUE(QFile::copy(QStringLiteral(PDF_MODULE), planted(QStringLiteral("libapp_pdf.so"))));
    EXPECT_EQ(loader.pdf(), nullptr);
}

TEST_F(ModuleLoaderTest, AModuleOfAnotherKindInItsPlaceIsRefused) {
    // The PDF module is planted under the web module's file name: the file opens, but the web
    // entry symbol is not in it, and the reason must name that symbol.
    ASSERT_TRUE(QFile::copy(QStringLiteral(PDF_MODULE), planted(QStringLiteral("libapp_web.so"))));
    ModuleLoader loader(dir.path());

    EXPECT_EQ(loader.web(), nullptr);
    EXPECT_TRUE(loader.errorString(Module::web).contains(QStringLiteral("norvelanta_web_module")))
        << loader.errorString(Module::web).toStdString();
}

// Refused when it is loaded, before any page uses it: a module that answers
// with another version (whatever it was asked), and one with a symbol that
// nothing defines, which a lazy load would let through until the first call.
TEST_F(ModuleLoaderTest, AModuleOfAnotherVersionOrWithAnUnresolvedSymbolIsRefusedAtLoad) {
    struct Row {
        const char *name;
        const char *file;
        QString said;
    };
    // Each row pairs a built library with text its refusal must contain; for the version row, if
    // kModuleInterfaceVersion were 3, the reason would have to contain "interface version 4, not
    // 3".
    const Row rows[] = {
        {"another version", STAND_IN_OTHER_VERSION_MODULE,
         QStringLiteral("interface version %1, not %2").arg(kModuleInterfaceVersion + 1).arg(kModuleInterfaceVersion)},
        {"unresolved symbol", STAND_IN_UNRESOLVED_MODULE, QStringLiteral("norvelanta_nowhere_defined")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh folder per row, because QFile::copy does not overwrite an existing file and the
        // second row uses the same target name.
        QTemporaryDir own;
        // Both files export the media entry, so each is planted under the media module's name.
        ASSERT_TRUE(QFile::copy(QString::fromUtf8(row.file), own.filePath(QStringLiteral("libapp_media.so"))));
        ModuleLoader loader(own.path());

        EXPECT_EQ(loader.media(), nullptr);
        EXPECT_TRUE(loader.errorString(Module::media).contains(row.said))
            << loader.errorString(Module::media).toStdString();
    }
}

// Each real module's entry hands its interface only to a loader of its own
// version, and says which version it is.
TEST(ModuleEntryTest, EachModuleGivesItsInterfaceOnlyToALoaderOfItsVersion) {
    struct Row {
        const char *file;
        const char *entry;
    };
    const Row rows[] = {
        {PDF_MODULE, kPdfModuleEntry},
        {WEB_MODULE, kWebModuleEntry},
        {MEDIA_MODULE, kMediaModuleEntry},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.entry);
        // Opened with QLibrary directly rather than through ModuleLoader, so the entry function
        // itself is what gets tested.
        QLibrary library(QString::fromUtf8(row.file));
        ASSERT_TRUE(library.load()) << library.errorString().toStdString();
        const auto entry = reinterpret_cast<ModuleEntryFunction>(library.resolve(row.entry));
        ASSERT_NE(entry, nullptr);
        // Zero, one below and one above the current version: each must get a null interface, while
        // the offer still reports the module's own version so the caller can tell what it met.
        for (const int other : {0, kModuleInterfaceVersion - 1, kModuleInterfaceVersion + 1}) {
            const ModuleOffer offer = entry(other);
            EXPECT_EQ(offer.version, kModuleInterfaceVersion);
            EXPECT_EQ(offer.interface, nullptr) << "asked by version " << other;
        }
        // Only a request for exactly kModuleInterfaceVersion gets a non-null interface.
        const ModuleOffer offer = entry(kModuleInterfaceVersion);
        EXPECT_EQ(offer.version, kModuleInterfaceVersion);
        EXPECT_NE(offer.interface, nullptr);
    }
}

// The file is read once: gone afterwards, the module still serves.
TEST_F(ModuleLoaderTest, TheModuleIsLoadedOnceAndServesEveryLaterUse) {
    const QString path = planted(QStringLiteral("libapp_pdf.so"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(PDF_MODULE), path));
    ModuleLoader loader(dir.path());

    PdfModule *first = loader.pdf();
    ASSERT_NE(first, nullptr) << loader.errorString(Module::pdf).toStdString();
    // Removing the file after the first successful load shows that later calls use what is already
    // loaded rather than reading the path again.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(loader.pdf(), first);

    QWidget parent;
    // The preview is created under `parent`, so it is destroyed along with `parent` at the end of
    // the test; a preview with no file opened has zero pages.
    PdfPreview *preview = loader.pdf()->createPreview(&parent);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->widget()->parent(), &parent);
    EXPECT_EQ(preview->document()->pageCount(), 0);

    // On Linux /proc/self/maps lists each mapped file by its path, and a removed file keeps its
    // path there with " (deleted)" appended, so the search for the path still matches.
    QFile maps(QStringLiteral("/proc/self/maps"));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    EXPECT_TRUE(maps.readAll().contains(path.toUtf8())) << "the module is not mapped from where it was loaded";
}

// Each screen that needs a module says, in the interface's language, that
// it is missing.
struct MissingCase {
    const char *name;
    // Builds the screen from the harness's container; the test takes ownership of the returned
    // widget.
    std::function<QWidget *(state::Container &)> make;
};

// Lets gtest show a case by its name in failure output instead of dumping the bytes of the struct.
void PrintTo(const MissingCase &c, std::ostream *out) {
    *out << c.name;
}

class MissingModuleViewTest : public ::testing::TestWithParam<MissingCase> {
protected:
    norvelanta::fixture::Server server;
    QTemporaryDir empty;
    // Declared after `server` and `empty`, so both exist when the harness is built; the modules
    // folder is overridden to the empty temporary folder, so every module is missing for every
    // screen.
    api_test::Harness h{server, api_test::Harness::patient(),
                        {appModulesFolderProvider.overrideWithValue(empty.path())}};
};

TEST_P(MissingModuleViewTest, SaysSoInEnglishAndArabic) {
    // The unique_ptr owns the top-level screen and deletes it when the test ends.
    const std::unique_ptr<QWidget> screen(GetParam().make(h.container));
    screen->resize(600, 400);
    screen->show();
    // Waits until the window is really exposed, so that isVisible below reflects what is on
    // screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));

    // The one shown, not one under another failure's text.
    const ModuleMissingView *missing = nullptr;
    // A screen may hold more than one missing view; the first visible one is the one checked.
    for (const ModuleMissingView *view : screen->findChildren<ModuleMissingView *>())
        if (view->isVisible() && missing == nullptr) missing = view;
    ASSERT_NE(missing, nullptr);
    for (const QLabel *label : screen->findChildren<QLabel *>())
        if (label->isVisible()) {
            // The playback failure message must not be what the user sees in place of the
            // missing-module message.
            EXPECT_NE(label->text(), QStringLiteral("The video could not be played. Check your internet connection and try again."));
        }
    EXPECT_EQ(missing->message()->text(),
              QStringLiteral("This part of the app is missing. Reinstall the app to use it."));
    // Changing the screen's locale must reword the same label in place; no new view is looked up.
    screen->setLocale(QLocale(QLocale::Arabic));
    EXPECT_EQ(missing->message()->text(), QStringLiteral("هذا الجزء من التطبيق غير موجود. أعد تثبيت التطبيق لاستخدامه."));
}

INSTANTIATE_TEST_SUITE_P(
    Screens, MissingModuleViewTest,
    testing::Values(
        MissingCase{"AttachmentPreview",
                    [](state::Container &c) -> QWidget * {
                        return new CourseAttachmentPreviewScreen(c, QStringLiteral("https://files.example/notes.pdf"),
                                                                 QStringLiteral("Notes"));
                    }},
        MissingCase{"PaymentPage",
                    [](state::Container &c) -> QWidget * {
                        return new PaymentWebviewScreen(c, QStringLiteral("https://gateway.example/pay"));
                    }},
        MissingCase{"MeetingPage",
                    [](state::Container &c) -> QWidget * {
                        return new CourseMeetingWebviewScreen(c, QStringLiteral("https://meet.example/room"),
                                                              QStringLiteral("Live"));
                    }},
        MissingCase{"VideoPlayerPage",
                    [](state::Container &c) -> QWidget * {
                        // Loads the English strings before the player screen is built, so its
                        // texts start in English.
                        AppLocalizations::load(QStringLiteral("en"));
                        return new CourseVideoPlayerScreen(c, QStringLiteral("https://cdn.example/lesson.mp4"),
                                                           std::nullopt);
                    }},
        MissingCase{"VideoSurface",
                    [](state::Container &c) -> QWidget * {
                        VideoPlayerOptions options;
                        // Read from the same container whose modules folder was overridden, so the
                        // player gets that container's modules.
                        options.modules = c.read(appModulesProvider);
                        auto *holder = new QWidget;
                        auto *player = new VideoPlayer(options, holder);
                        // The surface is parented to `holder` by its constructor and found again
                        // through findChild to be given the same size as the other screens.
                        new VideoSurface(player, holder);
                        holder->findChild<VideoSurface *>()->resize(600, 400);
                        return holder;
                    }}),
    [](const testing::TestParamInfo<MissingCase> &info) { return std::string(info.param.name); });

} // namespace
