#pragma once

#include <QColor>
#include <QString>

#include "core/design_system/app_text_style.h"

class QWidget;

// The app's floating snack bars. Each is queued on the window's
// SnackBarHost: one shows at a time and goes by itself after the usual
// display time. `context` is any widget of the window.
class SnackBars {
public:
    SnackBars() = delete;

    // The bar's colour when none is named.
    static QColor defaultBackground() { return QColor(0x33, 0x33, 0x33); }
    // The bar's text style when none is named: white, as on the dark bar.
    static TextStyle defaultTextStyle();

    static void showSuccessSnackBar(const QWidget *context, const QString &message);
    static void showErrorSnackBar(const QWidget *context, const QString &message);
    // "Please select a payment method", in the language of `context`.
    static void showWarningSnackBar(const QWidget *context);

    // Any other floating snack bar. False when `context` is in no window
    // with a host (the message is then only logged).
    static bool show(const QWidget *context, const QString &text, QColor background, const TextStyle &style);
};
