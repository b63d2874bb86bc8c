#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QVBoxLayout;
class QWidget;

// The top of a payment result: the picture, the title in its colour and a
// centred text under it, added to the column `layout` of `content`.
struct PaymentResultHeader {
    QLabel *title;
    QLabel *text;
};
PaymentResultHeader addPaymentResultHeader(QVBoxLayout *layout, QWidget *content, const QString &picture,
                                           const QColor &titleColour, const QString &textName);
