/*
 * Feeds one footer a loading, a failed and a data value in turn, checking its form, its height
 * where the case gives one, and that a visible Reload button appears only in the failed form,
 * where one click runs the retry callback once.
 */
#include <QAbstractButton>
#include <QTest>

#include <gtest/gtest.h>

#include "core/api/pagination/widgets/async_paginated_widget.h"

namespace {

TEST(AsyncPaginatedWidgetTest, FollowsTheLatestPageRequest) {
    using Value = state::AsyncValue<int>;
    int retries = 0;
    AsyncPaginatedWidget footer([&] { ++retries; });
    footer.resize(300, 100);
    footer.show();
    struct Case {
        const char *name;
        Value value;
        AsyncPaginatedWidget::Form form;
        int height;
    };
    // Loading is 16 + 50 + 16 high and data leaves only the 16 gap; -1 skips the height check for
    // the failed form.
    const std::vector<Case> cases = {
        {"loading", Value::loading(), AsyncPaginatedWidget::Form::loading, 16 + 50 + 16},
        {"failed", Value::error(std::runtime_error("x")), AsyncPaginatedWidget::Form::failed, -1},
        {"page", Value::data(1), AsyncPaginatedWidget::Form::idle, 16},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        footer.setValue(c.value);
        EXPECT_EQ(footer.form(), c.form);
        if (c.height >= 0) {
            EXPECT_EQ(footer.height(), c.height);
        }
        QAbstractButton *reload = nullptr;
        for (auto *b : footer.findChildren<QAbstractButton *>())
            if (b->isVisible() && b->text() == QStringLiteral("Reload")) reload = b;
        EXPECT_EQ(reload != nullptr, c.form == AsyncPaginatedWidget::Form::failed);
        if (reload) {
            QTest::mouseClick(reload, Qt::LeftButton);
            EXPECT_EQ(retries, 1);
        }
    }
}

} // namespace
