#pragma once

#include <gtest/gtest.h>

#include <QApplication>

#include "core/design_system/app_theme.h"

// The theme applied, as the root widget applies it.
class WidgetsTest : public ::testing::Test {
protected:
    void SetUp() override { AppTheme::apply(*qobject_cast<QApplication *>(QCoreApplication::instance())); }
};
