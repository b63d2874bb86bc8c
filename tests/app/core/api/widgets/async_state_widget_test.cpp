/*
 * Drives AsyncStateWidget and its sliver form through loading, data, refresh and error values, and
 * checks which view each one shows. A decision table pairs each value with the view it should show
 * and runs every row under three forms: plain, with custom loading and error views, and sliver.
 * Further tests check four more rules: the data builder runs only for new data, loading or a
 * failure deletes the data view, Retry reaches the onRetry callback, and an enclosing layout
 * measures only the visible view.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

#include "async_state_widget_test_support.h"
#include "core/api/error_handler.h"
#include "core/api/widgets/app_error_widget.h"
#include "core/api/widgets/async_state_widget.h"
#include "core/api/widgets/loading_widget.h"
#include "core/api/widgets/sliver_async_state_widget.h"
#include "core/design_system/app_theme.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_image.h"
#include "core/widgets/spinners.h"

using Value = async_state_test::Value;

namespace {

// Gives the text of a QLabel, or an empty string for any other widget, so a wrong view never
// matches the expected digits.
QString shownLabel(QWidget *w) {
    auto *l = qobject_cast<QLabel *>(w);
    return l != nullptr ? l->text() : QString();
}

TEST_F(AsyncStateWidgetTest, DecisionTable) {
    struct Row {
        const char *name;
        Value value;
        AsyncView view;
        QString data; // the data shown, for the data view
    };
    const Value one = Value::data(1);
    // A refresh (true) keeps the previous data on screen, while a reload (false) shows loading. A
    // refresh after an error also shows loading, since there is no data to keep. An error shows
    // the error view even when data came before.
    const std::vector<Row> rows = {
        {"loading", Value::loading(), AsyncView::Loading, {}},
        {"data", one, AsyncView::Data, "1"},
        {"refresh holding data", Value::loading().copyWithPrevious(one, true), AsyncView::Data, "1"},
        {"refresh after an error", Value::loading().copyWithPrevious(failed(), true), AsyncView::Loading, {}},
        {"reload holding data", Value::loading().copyWithPrevious(one, false), AsyncView::Loading, {}},
        {"error", failed(), AsyncView::Error, {}},
        {"error after data", failed().copyWithPrevious(one), AsyncView::Error, {}},
    };
    // Plain uses the default views. CustomViews passes its own loading label and an empty error
    // widget. Sliver is built from the value and builder alone.
    enum class Form { Plain, CustomViews, Sliver };
    for (const Row &row : rows) {
        for (Form form : {Form::Plain, Form::CustomViews, Form::Sliver}) {
            // The form appears in failure messages as its enum number, 0 to 2.
            SCOPED_TRACE(std::string(row.name) + " / form " + std::to_string(int(form)));
            QWidget *customLoading = nullptr;
            QWidget *emptyError = nullptr;
            std::unique_ptr<AsyncStateView> widget;
            if (form == Form::Sliver) {
                widget = std::make_unique<SliverAsyncStateWidget<int>>(row.value, label);
            } else {
                if (form == Form::CustomViews) {
                    customLoading = new QLabel(QStringLiteral("wait"));
                    emptyError = new QWidget;
                }
                widget = std::make_unique<AsyncStateWidget<int>>(
                    row.value, label, [] {}, customLoading, emptyError);
            }
            widget->resize(400, 600);
            widget->show();
            // An ASSERT returns from the whole test, so a wrong view ends the table at that row.
            ASSERT_EQ(widget->currentView(), row.view);
            QWidget *shown = widget->currentWidget();
            ASSERT_NE(shown, nullptr);
            EXPECT_TRUE(shown->isVisible());
            switch (row.view) {
            case AsyncView::Data:
                EXPECT_EQ(shownLabel(shown), row.data);
                break;
            case AsyncView::Loading:
                if (customLoading != nullptr)
                    EXPECT_EQ(shown, customLoading);
                else
                    EXPECT_NE(shown->findChild<LoadingWidget *>(), nullptr);
                break;
            case AsyncView::Error:
                if (emptyError != nullptr) {
                    EXPECT_EQ(shown, emptyError);
                    // With a custom error view given, no default AppErrorWidget may exist anywhere
                    // under the widget.
                    EXPECT_EQ(widget->findChild<AppErrorWidget *>(), nullptr);
                } else {
                    auto *error = qobject_cast<AppErrorWidget *>(shown);
                    ASSERT_NE(error, nullptr);
                    // The text comes from the fixture's failed(), whose error is "boom".
                    EXPECT_EQ(error->message(), "boom");
                }
                break;
            }
        }
    }
}

// Trace: data(1) builds 1. The loading value carrying data 1 and the repeated data(1) both reuse
// that view. data(2) builds 2, so built ends as {1, 2}.
TEST_F(AsyncStateWidgetTest, TheDataViewIsBuiltAgainOnlyForNewData) {
    QList<int> built;
    AsyncStateWidget<int> widget(Value::loading(), [&built](int v) {
        built << v;
        return label(v);
    });
    widget.setValue(Value::data(1));
    QWidget *first = widget.dataWidget();
    widget.setValue(Value::loading().copyWithPrevious(Value::data(1)));
    widget.setValue(Value::data(1));
    EXPECT_EQ(widget.dataWidget(), first);
    widget.setValue(Value::data(2));
    EXPECT_EQ(built, (QList<int>{1, 2}));
    EXPECT_EQ(shownLabel(widget.currentWidget()), "2");
}

// A reload or a failure takes the data view away with what it holds; the
// same data afterwards builds it afresh.
TEST_F(AsyncStateWidgetTest, LoadingOrAnErrorDropsTheDataView) {
    // Runs once with a plain loading value and once with an error.
    for (const Value &between : {Value::loading(), Value::error(std::make_exception_ptr(std::runtime_error("x")))}) {
        QList<int> built;
        AsyncStateWidget<int> widget(Value::data(1), [&built](int v) {
            built << v;
            return label(v);
        });
        QPointer<QWidget> first = widget.dataWidget();
        widget.setValue(between);
        // The data view's deletion is deferred, so pending deferred deletes are flushed before the
        // QPointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(first.isNull());
        widget.setValue(Value::data(1));
        // Trace: the first data(1) builds 1, the value in between drops that view, and data(1)
        // again builds 1 once more.
        EXPECT_EQ(built, (QList<int>{1, 1}));
        EXPECT_EQ(shownLabel(widget.currentWidget()), "1");
    }
}

TEST_F(AsyncStateWidgetTest, RetryOfTheDefaultErrorViewCallsOnRetry) {
    int retries = 0;
    AsyncStateWidget<int> widget(failed(), label, [&retries] { ++retries; });
    widget.resize(400, 600);
    widget.show();
    auto *error = qobject_cast<AppErrorWidget *>(widget.currentWidget());
    ASSERT_NE(error, nullptr);
    QTest::mouseClick(error->retryButton(), Qt::LeftButton);
    // Two clicks give two retries, so the button still works after the first click.
    QTest::mouseClick(error->retryButton(), Qt::LeftButton);
    EXPECT_EQ(retries, 2);
}

// The layout around the widget asks the widget's own layout for a height,
// so a hidden view must not count there either: an error after a tall
// loading skeleton is as tall as the error view, its text and Retry in the
// window, and so is a short data view.
TEST_F(AsyncStateWidgetTest, TheLayoutAroundSeesOnlyTheShownViewsHeight) {
    // A skeleton that follows the width, as a page of cards does.
    class Skeleton final : public QWidget {
    public:
        bool hasHeightForWidth() const override { return true; }
        // Reports 1100 for any width, as a tall page of cards would.
        int heightForWidth(int) const override { return 1100; }
        QSize sizeHint() const override { return {200, 1100}; }
    };
    auto *skeleton = new Skeleton;
    QWidget page;
    auto *column = new QVBoxLayout(&page);
    column->setContentsMargins(0, 0, 0, 0);
    auto *widget = new AsyncStateWidget<int>(Value::loading(), label, [] {}, skeleton);
    column->addWidget(widget);
    // While loading, the skeleton's 1100 sets the column height; GE leaves room for margins in the
    // widget's own layout.
    EXPECT_GE(column->totalHeightForWidth(400), 1100);

    widget->setValue(failed());
    auto *error = qobject_cast<AppErrorWidget *>(widget->currentWidget());
    ASSERT_NE(error, nullptr);
    // Drops the cached height, so totalHeightForWidth measures again after the view changed.
    column->invalidate();
    EXPECT_EQ(column->totalHeightForWidth(400), error->heightForWidth(400));
    EXPECT_LT(column->totalHeightForWidth(400), 1100);

    widget->setValue(Value::data(7));
    column->invalidate();
    // A one-line label is well under 100 pixels, so neither the hidden skeleton nor the hidden
    // error view counts any more.
    EXPECT_LT(column->totalHeightForWidth(400), 100);
}

} // namespace
