#include <gtest/gtest.h>

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "async_state_widget_test_support.h"
#include "core/api/error_handler.h"
#include "core/api/http_exception.h"
#include "core/widgets/app_icon.h"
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

// The no-connection picture stands for what the connection did (and for an
// error of no known kind); any other failure shows the error mark in the
// same box, so that an answer too large is not taken for a lost connection.
TEST_F(AsyncStateWidgetTest, ThePictureFollowsTheKindOfFailure) {
    const auto http = [](HttpErrorKind kind) {
        return std::make_exception_ptr(ErrorHandler::handle(std::make_exception_ptr(HttpException(kind, RequestOptions{}))));
    };
    const struct {
        const char *name;
        std::exception_ptr error;
        bool noConnection;
    } rows[] = {
        {"no connection", http(HttpErrorKind::ConnectionError), true},
        {"connect time-out", http(HttpErrorKind::ConnectTimeout), true},
        {"receive time-out", http(HttpErrorKind::ReceiveTimeout), true},
        {"answer too large", http(HttpErrorKind::TooLarge), false},
        {"bad certificate", http(HttpErrorKind::BadCertificate), false},
        {"unknown", http(HttpErrorKind::Unknown), false},
        {"a text", std::make_exception_ptr(QStringLiteral("x")), true},
        {"nothing", std::exception_ptr(), true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        AppErrorWidget widget(row.error, [] {});
        widget.resize(400, 700);
        widget.show();
        ASSERT_EQ(widget.image() != nullptr, row.noConnection);
        ASSERT_EQ(widget.errorPicture() != nullptr, !row.noConnection);
        const QWidget *picture = row.noConnection ? static_cast<QWidget *>(widget.image())
                                                  : widget.errorPicture()->parentWidget();
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->size(), QSize(150, 150));
        EXPECT_LT(picture->geometry().bottom(), widget.retryButton()->geometry().top());
    }
}

} // namespace

namespace {

// In a scrolling page (the home under its tab bar) the view asks for no more
// than shows below its top: the picture and the button are in view without
// scrolling. With room to spare it takes its 2.5 times.
TEST_F(AsyncStateWidgetTest, InAScrollingPageTheErrorViewStaysInView) {
    for (const int height : {600, 2000}) {
        SCOPED_TRACE(height);
        QScrollArea area;
        area.setWidgetResizable(true);
        auto *page = new QWidget;
        auto *column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, 16);
        column->setSpacing(0);
        auto *above = new QWidget;
        above->setFixedHeight(200);
        column->addWidget(above);
        auto *error = new AppErrorWidget(std::make_exception_ptr(QStringLiteral("No connection")), [] {});
        column->addWidget(error);
        area.setWidget(page);
        area.resize(400, height);
        area.show();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();

        const QRect viewport = area.viewport()->rect();
        for (const QWidget *part : {static_cast<const QWidget *>(error->image()),
                                    static_cast<const QWidget *>(error->retryButton())}) {
            const QRect shown(part->mapTo(area.viewport(), QPoint()), part->size());
            EXPECT_TRUE(viewport.contains(shown)) << shown.y() << " " << shown.bottom();
        }
        EXPECT_EQ(area.verticalScrollBar()->maximum(), 0);
        const int content = error->retryButton()->mapTo(error, QPoint()).y() + error->retryButton()->height() -
                            error->image()->mapTo(error, QPoint()).y();
        if (height == 2000) {
            // What it asks for; the page may give it more.
            EXPECT_NEAR(error->heightForWidth(error->width()), content * AppErrorWidget::kHeightFactor, content * 0.2);
        }
    }
}

} // namespace
