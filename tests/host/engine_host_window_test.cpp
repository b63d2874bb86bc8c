/*
 * Tests host::EngineHostWindow, which takes a project of image path and arguments and, on open,
 * embeds the root the image makes. The window stays hidden until a root exists. It then shows
 * exactly once at 1280 by 720 logical pixels, keeps the root filling it through resizes, and
 * deletes the root along with itself. When the image gives no root, open fails with an error and
 * the window stays hidden.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWindow>

#include "host/engine_host_window.h"

namespace {

// Counts the window's show events.
class ShowCounter final : public QObject {
public:
    int shows = 0;
    // Returns false so the show event still reaches the window after being counted.
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Show) ++shows;
        return false;
    }
};

host::EngineProject projectOf(const char *image) {
    return host::EngineProject{.imagePath = QString::fromUtf8(image), .assetsPath = {}, .arguments = {"a", "b"}, .windowPlacementPath = {}};
}

TEST(EngineHostWindowTest, StaysHiddenUntilTheRootExistsThenShowsOnceAroundIt) {
    // A QPointer turns null when its widget is deleted, which is how the check after the scope
    // sees that the window destroyed the root.
    QPointer<QWidget> rootSeen;
    {
        host::EngineHostWindow window(projectOf(FAKE_IMAGE_WITH_ROOT));
        ShowCounter counter;
        // Installed before open, so the first show is counted too.
        window.installEventFilter(&counter);
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(window.root(), nullptr);

        ASSERT_TRUE(window.open()) << window.errorString().toStdString();
        rootSeen = window.root();
        ASSERT_NE(rootSeen, nullptr);
        EXPECT_EQ(rootSeen->objectName(), QStringLiteral("fakeRoot"));
        EXPECT_EQ(rootSeen->property("arguments").toStringList(), (QStringList{"a", "b"}));
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(counter.shows, 1);
        // Laid out before the first frame, and holding the focus.
        EXPECT_EQ(rootSeen->parentWidget(), &window);
        EXPECT_EQ(rootSeen->geometry(), window.rect());
        EXPECT_EQ(window.focusWidget(), rootSeen.data());

        EXPECT_EQ(window.windowTitle().toStdString(), "Norvelanta");
        EXPECT_FALSE(window.windowIcon().isNull());
        EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(10, 10));
        // Logical pixels, whatever the scale; the screen's pixels follow it
        // (QT_SCALE_FACTOR=1.5 in the scaled run of this test).
        EXPECT_EQ(window.size(), QSize(1280, 720));
        // With QT_SCALE_FACTOR at 1.5 the device pixel ratio is 1.5, and 1280 by 720 logical
        // pixels becomes 1920 by 1080 screen pixels.
        const qreal scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                                ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                                : 1.0;
        ASSERT_NE(window.windowHandle(), nullptr);
        EXPECT_DOUBLE_EQ(window.windowHandle()->devicePixelRatio(), scale);
        EXPECT_EQ(window.size() * window.windowHandle()->devicePixelRatio(),
                  QSize(qRound(1280 * scale), qRound(720 * scale)));

        window.resize(800, 600);
        EXPECT_EQ(rootSeen->geometry(), window.rect());

        // Opening again, or later frames, change nothing.
        ASSERT_TRUE(window.open());
        // Flushes pending events, so a second show posted by the repeated open would be counted.
        QApplication::processEvents();
        EXPECT_EQ(counter.shows, 1);
        EXPECT_EQ(window.root(), rootSeen.data());
    }
    // The window owns the root it embeds.
    EXPECT_TRUE(rootSeen.isNull());
}

TEST(EngineHostWindowTest, StaysHiddenWhenTheImageGivesNoRoot) {
    // Three failures from different stages: an entry point returning null, a library without the
    // entry symbol, and a file that does not exist.
    for (const char *image : {FAKE_IMAGE_WITHOUT_ROOT, FAKE_IMAGE_WITHOUT_ENTRY, "/nonexistent/libapp.so"}) {
        SCOPED_TRACE(image);
        host::EngineHostWindow window(projectOf(image));
        EXPECT_FALSE(window.open());
        EXPECT_FALSE(window.errorString().isEmpty());
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(window.root(), nullptr);
    }
}

} // namespace
