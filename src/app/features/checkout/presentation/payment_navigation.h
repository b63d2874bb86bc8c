#pragma once

#include <QString>
#include <QUrl>

// Where a navigation of the payment page leads.
enum class PaymentNavigation { proceed, success, failure };

// The page's end rule on the whole address as text, case-sensitive: an
// address holding "/success" ends the payment as paid (the backend alone
// decides what was paid; this only closes the page), else one holding
// "/fail" ends it as failed, else the page goes on.
PaymentNavigation paymentNavigationFor(const QString &address);
