/*
 * Tests WindowPlacement, which saves a window's origin, size and maximised state to a private JSON
 * file, loads it back only when the file is well formed, and fits it into the screens there are.
 * It also checks that EngineHostWindow uses it, so each new window opens where the last one
 * closed. load gives nullopt for anything it rejects, and a project with an empty placement path
 * neither reads nor writes one.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>

#include "host/engine_host_window.h"
#include "host/window_placement.h"

namespace {

using host::WindowPlacement;

// Fails the calling test if the file cannot be opened; the bytes reach the file when it is closed
// at the end of scope.
void writePlacementFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The config folder does not exist yet in the fresh temporary folder, so save must create it; the
// negative x must survive the round trip.
TEST(WindowPlacementTest, IsKeptInAPrivateFileAndReadBack) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config/window_placement.json"));
    const WindowPlacement placement{QPoint(-40, 120), QSize(900, 640), true};
    ASSERT_TRUE(placement.save(path));
    EXPECT_EQ(WindowPlacement::load(path), placement);
    // Neither the group nor others may read the file or enter its folder.
    const auto groupOrOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                               QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFile::permissions(path) & groupOrOthers, QFileDevice::Permissions());
    EXPECT_EQ(QFile::permissions(dir.filePath(QStringLiteral("config"))) & groupOrOthers, QFileDevice::Permissions());
}

// Whatever else is found at the path is no placement, and reading it never
// blocks (a FIFO is not opened) nor reads past the bound.
TEST(WindowPlacementTest, AnythingButOneOfOursIsSetAside) {
    QTemporaryDir dir;
    // Each row below breaks this valid file in exactly one way.
    const QString good = R"({"x":10,"y":20,"width":800,"height":600,"maximized":false})";
    const struct {
        const char *name;
        QByteArray bytes;
    } files[] = {
        {"not JSON", "width=800"},
        {"not an object", "[10,20,800,600,false]"},
        {"a key missing", R"({"x":10,"y":20,"width":800,"maximized":false})"},
        {"a fraction", R"({"x":10.5,"y":20,"width":800,"height":600,"maximized":false})"},
        {"a text", R"({"x":"10","y":20,"width":800,"height":600,"maximized":false})"},
        {"no width", R"({"x":10,"y":20,"width":0,"height":600,"maximized":false})"},
        {"a huge number", R"({"x":1e12,"y":20,"width":800,"height":600,"maximized":false})"},
        {"maximised not a truth value", R"({"x":10,"y":20,"width":800,"height":600,"maximized":1})"},
        {"too long", good.toUtf8() + QByteArray(WindowPlacement::kMaxFileBytes, ' ')},
    };
    for (const auto &file : files) {
        SCOPED_TRACE(file.name);
        // Each case is written to its own file, named after the case.
        const QString path = dir.filePath(QString::fromLatin1(file.name));
        writePlacementFile(path, file.bytes);
        EXPECT_EQ(WindowPlacement::load(path), std::nullopt);
    }
    const QString fine = dir.filePath(QStringLiteral("fine"));
    writePlacementFile(fine, good.toUtf8());
    EXPECT_EQ(WindowPlacement::load(fine), (WindowPlacement{QPoint(10, 20), QSize(800, 600), false}));

    // A missing path, a directory and a FIFO are rejected too; the FIFO has no writer, so opening
    // it would block.
    EXPECT_EQ(WindowPlacement::load(dir.filePath(QStringLiteral("missing"))), std::nullopt);
    EXPECT_EQ(WindowPlacement::load(dir.path()), std::nullopt);
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(WindowPlacement::load(fifo), std::nullopt);
}

// The left screen spans x 0 to 1920 and the right starts at 1920, so a window can straddle the
// two.
TEST(WindowPlacementTest, ComesBackInsideTheScreensThereAre) {
    const QRect left(0, 0, 1920, 1050);
    const QRect right(1920, 0, 1280, 1000);
    const QSize minimum(400, 300);
    const struct {
        const char *name;
        QList<QRect> screens;
        WindowPlacement kept;
        WindowPlacement restored;
    } rows[] = {
        {"inside: as it was", {left}, {{100, 50}, {1000, 700}, false}, {{100, 50}, {1000, 700}, false}},
        {"on a screen gone: on the first", {left}, {{2500, 100}, {800, 600}, true}, {{1120, 100}, {800, 600}, true}},
        {"across the edge: pulled in", {left}, {{-300, 900}, {800, 600}, false}, {{0, 450}, {800, 600}, false}},
        {"larger than the screen: shrunk to it", {left}, {{0, 0}, {2500, 1400}, false}, {{0, 0}, {1920, 1050}, false}},
        {"on the second screen: kept there", {left, right}, {{2000, 100}, {1000, 700}, false},
         {{2000, 100}, {1000, 700}, false}},
        {"mostly on the second: into it", {left, right}, {{1800, 100}, {1000, 700}, false},
         {{1920, 100}, {1000, 700}, false}},
        {"tiny: grown to the least", {left}, {{10, 10}, {50, 20}, false}, {{10, 10}, minimum, false}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // For example, {2500,100} 800 wide lies wholly off the only screen and moves in to x
        // 1920-800=1120; {-300,900} 800x600 is pulled to x 0, y 1050-600=450; {1800,100} 1000 wide
        // overlaps the right screen by 880 and the left by 120, so it moves to x 1920.
        const WindowPlacement fitted = row.kept.fittedInto(row.screens, minimum);
        EXPECT_EQ(fitted.origin, row.restored.origin);
        EXPECT_EQ(fitted.size, row.restored.size);
        EXPECT_EQ(fitted.maximized, row.restored.maximized);
    }
}

// A project of the FAKE_IMAGE_WITH_ROOT image with no assets or arguments, keeping its placement
// at path.
host::EngineProject projectKeptAt(const QString &path) {
    return host::EngineProject{
        .imagePath = QString::fromUtf8(FAKE_IMAGE_WITH_ROOT), .assetsPath = {}, .arguments = {}, .windowPlacementPath = path};
}

// Closed, the window keeps its size and place; the next one opens there,
// maximised when it was.
TEST(WindowPlacementTest, TheWindowOpensWhereItClosed) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("window_placement.json"));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint origin = screen.topLeft() + QPoint(60, 40);
    // Inside the screen there is (an offscreen one may be small).
    const QSize size(screen.width() / 2, screen.height() / 2);
    {
        host::EngineHostWindow window(projectKeptAt(path));
        ASSERT_TRUE(window.open()) << window.errorString().toStdString();
        // Nothing kept yet: the default place.
        EXPECT_EQ(window.size(), host::EngineHostWindow::kSize);
        EXPECT_EQ(window.pos(), host::EngineHostWindow::kOrigin);
        window.resize(size);
        window.move(origin);
        // Events are processed so the resize and move take effect before closing reads them.
        QApplication::processEvents();
        window.close();
    }
    // Closing wrote the placement the window had when it closed.
    ASSERT_EQ(WindowPlacement::load(path), (WindowPlacement{origin, size, false}));
    {
        host::EngineHostWindow window(projectKeptAt(path));
        ASSERT_TRUE(window.open());
        EXPECT_EQ(window.size(), size);
        EXPECT_EQ(window.pos(), origin);
        EXPECT_FALSE(window.isMaximized());
        // Maximised after its normal size was set, so the kept size is the normal one and not the
        // maximised one.
        window.showMaximized();
        QApplication::processEvents();
        window.close();
    }
    // Maximised, with the size it had before for when it is restored.
    ASSERT_EQ(WindowPlacement::load(path), (WindowPlacement{origin, size, true}));
    {
        host::EngineHostWindow window(projectKeptAt(path));
        ASSERT_TRUE(window.open());
        EXPECT_TRUE(window.isMaximized());
    }
    // Without a path nothing is read or written.
    host::EngineHostWindow window(projectKeptAt({}));
    ASSERT_TRUE(window.open());
    // With no path there is nothing to restore, so the window opens at its default size.
    EXPECT_EQ(window.size(), host::EngineHostWindow::kSize);
}

} // namespace
