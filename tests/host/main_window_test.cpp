/*
 * Checks that host::MainWindow takes ownership of a root widget, shows itself with a fixed title,
 * size and place, and keeps the root filling it through a resize.
 */
#include <gtest/gtest.h>

#include <QPointer>

#include "host/main_window.h"

namespace {

TEST(MainWindowTest, PlacesItselfAndLetsTheRootFillIt) {
    auto root = std::make_unique<QWidget>();
    // QPointer turns null once the root is deleted, so ownership can still be checked after the
    // unique_ptr is moved into the window.
    const QPointer<QWidget> rootSeen = root.get();
    {
        host::MainWindow window(std::move(root));
        window.show();

        EXPECT_EQ(window.windowTitle().toStdString(), "Norvelanta");
        EXPECT_EQ(window.size(), QSize(1280, 720));
        EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(10, 10));
        ASSERT_EQ(rootSeen->parentWidget(), &window);
        EXPECT_EQ(rootSeen->geometry(), window.rect());

        window.resize(800, 600);
        EXPECT_EQ(rootSeen->geometry(), window.rect());
    }
    // The window owns the root it embeds.
    EXPECT_TRUE(rootSeen.isNull());
}

} // namespace
