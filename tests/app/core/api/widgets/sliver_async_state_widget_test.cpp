/*
 * Places a sliver async-state widget in a scrolling column above a label and a stretch. It checks
 * that the sliver takes its shown view's height: first the error view's height-for-width, then a
 * data label's size hint.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "async_state_widget_test_support.h"
#include "core/api/widgets/app_error_widget.h"
#include "core/api/widgets/sliver_async_state_widget.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_image.h"

using Value = async_state_test::Value;

namespace {

TEST_F(AsyncStateWidgetTest, TheSliverIsAsTallAsItsViewInAScrollingList) {
    QScrollArea area;
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    auto *sliver = new SliverAsyncStateWidget<int>(failed(), label);
    layout->addWidget(sliver);
    layout->addWidget(new QLabel(QStringLiteral("below")));
    // The stretch takes the spare room, so the sliver is not stretched to fill the 2000-pixel
    // area.
    layout->addStretch(1);
    area.setWidget(column);
    area.setWidgetResizable(true);
    area.resize(400, 2000);
    area.show();
    auto *error = qobject_cast<AppErrorWidget *>(sliver->currentWidget());
    ASSERT_NE(error, nullptr);
    const int content = error->image()->height() + error->retryButton()->height();
    // 2.5 times its content, and no more although the list has room.
    EXPECT_EQ(sliver->height(), error->heightForWidth(sliver->width()));
    // The error view asks for more than twice its picture and button, yet stays under 1000 of the
    // 2000 pixels available.
    EXPECT_GT(sliver->height(), 2 * content);
    EXPECT_LT(sliver->height(), 1000);

    sliver->setValue(Value::data(7));
    // Flushes posted layout requests so the data view's height is applied before it is measured.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_EQ(sliver->height(), sliver->currentWidget()->sizeHint().height());
}

} // namespace
