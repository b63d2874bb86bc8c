#include <gtest/gtest.h>

#include <QPushButton>

#include "async_state_widget_test_support.h"
#include "core/api/error_handler.h"
#include "core/api/widgets/app_error_widget.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_image.h"

namespace {

TEST_F(AsyncStateWidgetTest, AppErrorWidgetLaysOutItsColumn) {
    const auto failure = std::make_exception_ptr(QStringLiteral("لا يوجد اتصال بالانترنت"));
    AppErrorWidget widget(failure, [] {});
    widget.resize(400, 700);
    widget.show();
    EXPECT_EQ(widget.message(), errorMessage(failure));
    EXPECT_EQ(widget.retryButton()->text(), "Retry");
    EXPECT_TRUE(widget.retryButton()->isEnabled());
    // The picture may be missing on disk; its box is there all the same.
    const QRect image = widget.image()->geometry();
    const QRect button = widget.retryButton()->geometry();
    EXPECT_EQ(image.size(), QSize(150, 150));
    EXPECT_EQ(button.width(), 200);
    EXPECT_LT(image.bottom(), button.top());
    // Centred in the room it has.
    const QPoint imageCentre = widget.image()->mapTo(&widget, widget.image()->rect().center());
    EXPECT_NEAR(imageCentre.x(), widget.width() / 2, 1);
    EXPECT_GT(image.top() + widget.image()->parentWidget()->y(), 100);

    AppErrorWidget noRetry(failure);
    EXPECT_FALSE(noRetry.retryButton()->isEnabled());
}

} // namespace
