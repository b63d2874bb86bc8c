/*
 * Walks a window's accessibility tree through QAccessible and tallies, in an AccessibilityAudit,
 * the role and name of each visible widget that takes the focus or clicks. Walk::visit goes down
 * child by child, marks each widget it meets in `reached`, checks the actionable ones, and flags
 * siblings whose equal names hide different content. auditAccessibility then sweeps all child
 * widgets and reports the actionable ones the tree never reached, unless they lie inside one
 * control or under a modal.
 */
#include "accessibility_audit.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QHash>
#include <QLabel>
#include <QSet>
#include <QWidget>

#include "core/widgets/accessibility.h"

namespace gallery {

namespace {

// A disabled widget, or one that hands its focus to a proxy, is never actionable; a widget without
// focus counts only when it is a button whose interface offers press or toggle.
bool takesFocusOrClicks(const QWidget *widget, QAccessibleInterface *iface) {
    if (!widget->isEnabled() || widget->focusProxy() != nullptr) return false;
    if (widget->focusPolicy() != Qt::NoFocus) return true;
    if (qobject_cast<const QAbstractButton *>(widget) == nullptr || iface == nullptr) return false;
    QAccessibleActionInterface *actions = iface->actionInterface();
    if (actions == nullptr) return false;
    const QStringList names = actions->actionNames();
    return names.contains(QAccessibleActionInterface::pressAction()) ||
           names.contains(QAccessibleActionInterface::toggleAction());
}

// Everything a sighted reader sees of `widget`: its labels' texts and its
// buttons' names, in order.
QString contentOf(QAccessibleInterface *iface, int depth = 0) {
    // The depth stops at 64, so a cyclic or very deep tree cannot recurse without end.
    if (iface == nullptr || depth > 64) return {};
    // Name and value are joined by '|' and children by '/', so two buttons with one name but
    // different labels inside give different strings.
    QString content = iface->text(QAccessible::Name) + u'|' + iface->text(QAccessible::Value);
    if (const QObject *object = iface->object(); object != nullptr)
        if (const auto *label = qobject_cast<const QLabel *>(object)) content += label->text();
    for (int i = 0; i < iface->childCount(); ++i)
        content += u'/' + contentOf(iface->child(i), depth + 1);
    return content;
}

QString describe(const QWidget *widget, const QWidget *window) {
    QStringList path;
    // Climbs up to, but not including, the window; prepend keeps the outermost first, e.g.
    // "QFrame>QPushButton#save".
    for (const QWidget *w = widget; w != nullptr && w != window; w = w->parentWidget())
        path.prepend(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                               : QStringLiteral("%1#%2").arg(
                                                     QString::fromLatin1(w->metaObject()->className()), w->objectName()));
    return path.join(u'>');
}

// A control that is read as pressed must be pressable by assistive
// technology too, not only by a click or a key.
bool pressedButOffersNoAction(QAccessibleInterface *iface, QAccessible::Role role) {
    // Only roles a user presses are checked; any other role passes.
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::PageTab:
    case QAccessible::Link:
        break;
    default:
        return false;
    }
    QAccessibleActionInterface *actions = iface->actionInterface();
    // A control with no action interface at all cannot be pressed.
    if (actions == nullptr) return true;
    const QStringList names = actions->actionNames();
    return !names.contains(QAccessibleActionInterface::pressAction()) &&
           !names.contains(QAccessibleActionInterface::toggleAction());
}

// `reached` holds every widget met, so each is checked once even if the tree yields it under more
// than one parent.
struct Walk {
    QWidget *window;
    AccessibilityAudit audit;
    QSet<const QWidget *> reached;

    void check(QAccessibleInterface *iface, const QWidget *widget) {
        ++audit.actionable;
        // A null interface counts as no role and an empty name, so it gives one fault; the action
        // check runs only when role and name are both present.
        const QAccessible::Role role = iface != nullptr ? iface->role() : QAccessible::NoRole;
        const bool hasRole = role != QAccessible::NoRole && role != QAccessible::Client;
        const QString name = iface != nullptr ? iface->text(QAccessible::Name).trimmed() : QString();
        if (hasRole) ++audit.withRole;
        if (!name.isEmpty()) ++audit.withName;
        if (!hasRole || name.isEmpty())
            audit.faults << QStringLiteral("%1: role %2, name \"%3\"")
                                .arg(describe(widget, window))
                                .arg(int(role), 0, 16)
                                .arg(name);
        else if (pressedButOffersNoAction(iface, role))
            audit.faults << QStringLiteral("%1: role %2, \"%3\", cannot be pressed by assistive technology")
                                .arg(describe(widget, window))
                                .arg(int(role), 0, 16)
                                .arg(name);
    }

    void visit(QAccessibleInterface *iface, int depth) {
        if (iface == nullptr || !iface->isValid() || depth > 200) return;
        // Names are compared only among children of the same node, since this map is made afresh
        // for each parent.
        QHash<QString, QString> contentByName;
        for (int i = 0; i < iface->childCount(); ++i) {
            QAccessibleInterface *child = iface->child(i);
            if (child == nullptr || !child->isValid()) continue;
            auto *widget = qobject_cast<QWidget *>(child->object());
            // A widget hidden from the window is skipped with its whole subtree, because continue
            // also skips the recursion below; children with no widget still recurse.
            if (widget != nullptr && !widget->isVisibleTo(window)) continue;
            if (widget != nullptr && !reached.contains(widget)) {
                reached.insert(widget);
                if (takesFocusOrClicks(widget, child)) {
                    check(child, widget);
                    const QString name = child->text(QAccessible::Name).trimmed();
                    const QString content = contentOf(child);
                    if (!name.isEmpty()) {
                        const auto known = contentByName.constFind(name);
                        // Each sibling is compared with the last one seen under its name; equal
                        // content, as in two identical "Play" buttons, is no fault.
                        if (known != contentByName.constEnd() && *known != content)
                            audit.faults << QStringLiteral("%1: shares the name \"%2\" with a sibling that shows "
                                                           "something else")
                                                .arg(describe(widget, window), name);
                        contentByName.insert(name, content);
                    }
                }
            }
            // Every valid visible child is descended into, actionable or not, so controls inside
            // containers are reached.
            visit(child, depth + 1);
        }
    }
};

} // namespace

AccessibilityAudit auditAccessibility(QWidget *window) {
    Walk walk{window, {}, {}};
    // The window is marked first so the sweep below never reports it.
    walk.reached.insert(window);
    walk.visit(QAccessible::queryAccessibleInterface(window), 0);
    // What the tree does not reach, a screen reader cannot find.
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        // Separate windows and widgets hidden in this window are not expected in its tree.
        if (walk.reached.contains(widget) || widget->isWindow() || !widget->isVisibleTo(window)) continue;
        // Read with the control it lies in (a tile's indicator).
        if (Accessibility::insideOneControl(widget)) continue;
        // Left out on purpose while a sheet or a dialog covers it.
        if (Accessibility::coveredByModal(widget)) continue;
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
        if (!takesFocusOrClicks(widget, iface)) continue;
        walk.check(iface, widget);
        // A stray widget is both counted in the tallies and reported, so it can add two faults.
        walk.audit.faults << QStringLiteral("%1: not reached from the window").arg(describe(widget, window));
    }
    return walk.audit;
}

} // namespace gallery
