#pragma once

#include <functional>

#include <QAccessible>
#include <QString>

class AppLocalizations;
class QAbstractButton;
class QWidget;

// What assistive technology reads of the app's widgets, beside what Qt gives
// its own: the app's buttons (cards, rows, icon buttons) are buttons with a
// name, a role other than a button where one says more (a page tab, a radio
// button, a link), dialogs and alerts.
//
// A button's name is, in order: its accessible name, its text, the texts of
// the labels it shows (a card: its title, instructor and price), its
// tooltip (an icon button). Each is read when asked, so it follows the
// language when the labels and tooltips do.
namespace Accessibility {

// Puts the app's reading before Qt's own; once the application exists.
void install();

// Sets the role read for `widget`; before it is first shown.
void setRole(QWidget *widget, QAccessible::Role role);

// The name read for `button` by the rule above.
QString buttonName(const QAbstractButton *button);

using Text = std::function<QString(const AppLocalizations &)>;

// Gives `widget` a tooltip from the catalogue, in its language and again
// when that or its direction changes; for a button also when it is toggled,
// so that `text` may read its checked state. An icon button is named by its tooltip.
void setToolTip(QWidget *widget, Text text);
// Reads the tooltip's text again, after what it reads has changed.
void refreshToolTip(QWidget *widget);

// Announces `widget` as an alert now.
void alert(QWidget *widget);

// Makes `widget` (a snack bar, an error view) an alert, announced each
// time it shows; before it is first shown.
void announceWhenShown(QWidget *widget);

} // namespace Accessibility
