#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace gallery {

// What assistive technology finds on a page, read through QAccessible from
// its window: each enabled widget that takes the focus or clicks must have
// a role other than none or client and a name; siblings with different
// content must not share a name (a screen reader could not tell them
// apart). Widgets the walk does not reach count as faults too.
struct AccessibilityAudit {
    int actionable = 0;
    int withRole = 0;
    int withName = 0;
    QStringList faults;
};

AccessibilityAudit auditAccessibility(QWidget *window);

} // namespace gallery
