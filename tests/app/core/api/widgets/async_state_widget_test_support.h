#pragma once

#include <gtest/gtest.h>

#include <QLabel>

#include "generated/l10n/app_localizations.h"
#include "state/async_value.h"

namespace async_state_test {

using Value = state::AsyncValue<int>;

} // namespace async_state_test

// The English texts, a data view that shows its number and a failed value.
class AsyncStateWidgetTest : public ::testing::Test {
protected:
    using Value = async_state_test::Value;

    AsyncStateWidgetTest() { AppLocalizations::load(QStringLiteral("en")); }

    static QWidget *label(int v) { return new QLabel(QString::number(v)); }
    static Value failed() { return Value::error(QStringLiteral("boom")); }
};
