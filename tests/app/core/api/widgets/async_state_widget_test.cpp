#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

#include "core/api/error_handler.h"
#include "core/api/widgets/app_error_widget.h"
#include "core/api/widgets/async_state_widget.h"
#include "core/api/widgets/loading_widget.h"
#include "core/api/widgets/sliver_async_state_widget.h"
#include "core/design_system/app_theme.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_image.h"
#include "core/widgets/spinners.h"
#include "generated/l10n/app_localizations.h"

using state::AsyncValue;
using Value = AsyncValue<int>;

namespace {

class AsyncStateWidgetTest : public ::testing::Test {
protected:
    AsyncStateWidgetTest() { AppLocalizations::load(QStringLiteral("en")); }

    static QWidget *label(int v) { return new QLabel(QString::number(v)); }
    static Value failed() { return Value::error(QStringLiteral("boom")); }
};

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
    const std::vector<Row> rows = {
        {"loading", Value::loading(), AsyncView::Loading, {}},
        {"data", one, AsyncView::Data, "1"},
        {"refresh holding data", Value::loading().copyWithPrevious(one, true), AsyncView::Data, "1"},
        {"refresh after an error", Value::loading().copyWithPrevious(failed(), true), AsyncView::Loading, {}},
        {"reload holding data", Value::loading().copyWithPrevious(one, false), AsyncView::Loading, {}},
        {"error", failed(), AsyncView::Error, {}},
        {"error after data", failed().copyWithPrevious(one), AsyncView::Error, {}},
    };
    enum class Form { Plain, CustomViews, Sliver };
    for (const Row &row : rows) {
        for (Form form : {Form::Plain, Form::CustomViews, Form::Sliver}) {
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
                    EXPECT_EQ(widget->findChild<AppErrorWidget *>(), nullptr);
                } else {
                    auto *error = qobject_cast<AppErrorWidget *>(shown);
                    ASSERT_NE(error, nullptr);
                    EXPECT_EQ(error->message(), "boom");
                }
                break;
            }
        }
    }
}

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

TEST_F(AsyncStateWidgetTest, RetryOfTheDefaultErrorViewCallsOnRetry) {
    int retries = 0;
    AsyncStateWidget<int> widget(failed(), label, [&retries] { ++retries; });
    widget.resize(400, 600);
    widget.show();
    auto *error = qobject_cast<AppErrorWidget *>(widget.currentWidget());
    ASSERT_NE(error, nullptr);
    QTest::mouseClick(error->retryButton(), Qt::LeftButton);
    QTest::mouseClick(error->retryButton(), Qt::LeftButton);
    EXPECT_EQ(retries, 2);
}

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

TEST_F(AsyncStateWidgetTest, TheSliverIsAsTallAsItsViewInAScrollingList) {
    QScrollArea area;
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    auto *sliver = new SliverAsyncStateWidget<int>(failed(), label);
    layout->addWidget(sliver);
    layout->addWidget(new QLabel(QStringLiteral("below")));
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
    EXPECT_GT(sliver->height(), 2 * content);
    EXPECT_LT(sliver->height(), 1000);

    sliver->setValue(Value::data(7));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_EQ(sliver->height(), sliver->currentWidget()->sizeHint().height());
}

TEST_F(AsyncStateWidgetTest, TheSpinnerRunsOnlyWhileVisible) {
    QWidget window;
    auto *loading = new LoadingWidget(&window);
    FadingCircleSpinner *spinner = loading->spinner();
    EXPECT_FALSE(spinner->isAnimating());
    window.show();
    EXPECT_TRUE(spinner->isAnimating());
    EXPECT_EQ(spinner->size(), QSize(50, 50));
    EXPECT_EQ(spinner->cycleMs(), 1200);
    EXPECT_EQ(spinner->color(), AppTheme::primary());
    window.hide();
    EXPECT_FALSE(spinner->isAnimating());
}

} // namespace
