/*
 * Checks that the link given at launch becomes the pending link after init() and stays until
 * handlePendingLink() clears it. Links arriving later only go out on the link client's stream.
 */
#include <gtest/gtest.h>

#include "core/services/deep_link_handler.h"
#include "core/services/link_client.h"
#include "state/container.h"
#include "support/run_task.h"

namespace {

TEST(DeepLinkHandlerTest, KeepsTheLaunchLinkUntilClearedAndIgnoresLaterLinks) {
    state::Container c({launchArgumentsProvider.overrideWithValue({QStringLiteral("norvelanta://course?slug=x")})});
    std::shared_ptr<DeepLinkHandler> handler = c.read(deepLinkHandlerProvider);
    // Before init() runs nothing is pending, even though the launch arguments already hold a link.
    EXPECT_EQ(handler->pendingLink(), std::nullopt);
    norvelanta::test::runTask(handler->init());
    EXPECT_TRUE(handler->initialized());
    EXPECT_EQ(handler->pendingLink(), QUrl(QStringLiteral("norvelanta://course?slug=x")));

    // A second start's link reaches the stream and changes nothing.
    int streamed = 0;
    QObject::connect(c.read(linkClientProvider).get(), &LinkClient::linkReceived, [&](const QUrl &) { ++streamed; });
    // Two arguments come in but only one signal is counted: the link is streamed and the "-x"
    // argument is not.
    c.read(linkClientProvider)->receiveArguments({QStringLiteral("norvelanta://other"), QStringLiteral("-x")});
    EXPECT_EQ(streamed, 1);
    EXPECT_EQ(handler->pendingLink(), QUrl(QStringLiteral("norvelanta://course?slug=x")));

    handler->handlePendingLink();
    EXPECT_EQ(handler->pendingLink(), std::nullopt);
}

} // namespace
