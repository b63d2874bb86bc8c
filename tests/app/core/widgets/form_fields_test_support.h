#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

#include "core/design_system/app_theme.h"
#include "core/utils/form_validator.h"
#include "core/widgets/form_field_validation.h"
#include "generated/l10n/app_localizations.h"

namespace form_fields_test {

// The theme and the English texts, as the root widget installs them.
class FormFieldsTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppTheme::apply(*qobject_cast<QApplication *>(QCoreApplication::instance()));
        AppLocalizations::load(QStringLiteral("en"));
    }
    void TearDown() override { AppLocalizations::load(QStringLiteral("en")); }
};

// Shows `widget` as an active window so that it can take the keyboard focus.
inline void showActive(QWidget &widget, QSize size = QSize(360, 160)) {
    widget.resize(size);
    widget.show();
    widget.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&widget));
}

// A name that must be given.
inline FieldValidator requiredRule() {
    return [](const QString &value) { return FormValidator::required(value, QStringLiteral("Name is required")); };
}

inline QRgb pixelAt(QWidget &widget, QPoint point) {
    return widget.grab().toImage().pixel(point);
}

} // namespace form_fields_test
