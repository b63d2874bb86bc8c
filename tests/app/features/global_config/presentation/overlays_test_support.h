#pragma once

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "app/features/global_config/global_config_test_support.h"
#include "generated/l10n/app_localizations.h"
#include "support/fixture_server.h"

namespace overlays_test {

// A page with a button and a text field, standing for whatever the
// navigator shows.
struct Page {
    QWidget *widget = new QWidget;
    QPushButton *button = new QPushButton(QStringLiteral("below"));
    QLineEdit *field = new QLineEdit;
    Page() {
        auto *layout = new QVBoxLayout(widget);
        layout->addWidget(button);
        layout->addWidget(field);
    }
};

inline bool isInside(const QWidget *widget, const QWidget *ancestor) {
    for (; widget != nullptr; widget = widget->parentWidget())
        if (widget == ancestor) return true;
    return false;
}

inline void showWindow(QWidget &window) {
    window.resize(800, 600);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
}

} // namespace overlays_test

// The English texts and a server for the site settings.
class Overlays : public ::testing::Test {
protected:
    void SetUp() override { AppLocalizations::load(QStringLiteral("en")); }
    norvelanta::fixture::Server server;
};
