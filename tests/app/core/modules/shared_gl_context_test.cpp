#include <gtest/gtest.h>

#include <QOpenGLContext>

#include "core/modules/shared_gl_context.h"
#include "support/log_capture.h"

namespace {

// The test's application shares GL contexts, as the host's does. Offscreen
// the share context cannot be made: the call says so instead of going on as
// if it were there; where it can, it is made once and stays.
TEST(SharedGlContextTest, SaysWhetherTheShareContextWasMade) {
    QOpenGLContext *shared = QOpenGLContext::globalShareContext();
    ASSERT_NE(shared, nullptr);

    LogCapture log;
    const bool made = makeSharedGlContext();

    EXPECT_EQ(made, shared->isValid());
#ifndef NDEBUG
    EXPECT_EQ(log.count(QtCriticalMsg, QStringLiteral("norvelanta")), made ? 0 : 1);
#endif
    EXPECT_EQ(makeSharedGlContext(), made);
}

} // namespace
