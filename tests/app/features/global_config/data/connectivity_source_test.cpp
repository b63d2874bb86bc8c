#include <gtest/gtest.h>

#include <QNetworkInformation>
#include <QThread>

#include "features/global_config/data/connectivity_source.h"
#include "support/run_task.h"

namespace {

// The backends are loaded on a worker at start; the first check, made while
// that may still run, gets Qt's answer, from a backend living on this thread
// so that its changes arrive here.
TEST(NetworkInformationConnectivityTest, TheFirstCheckAfterLoadingAheadIsQtsAnswerOnThisThread) {
    NetworkInformationConnectivity::loadBackendsAhead();
    NetworkInformationConnectivity source;
    const bool connected = norvelanta::test::runTask(source.checkConnectivity());

    const QNetworkInformation *information = QNetworkInformation::instance();
    EXPECT_EQ(connected,
              information == nullptr ||
                  information->reachability() != QNetworkInformation::Reachability::Disconnected);
    if (information != nullptr) {
        EXPECT_EQ(information->thread(), QThread::currentThread());
        EXPECT_TRUE(QNetworkInformation::availableBackends().contains(information->backendName()));
    }
}

} // namespace
