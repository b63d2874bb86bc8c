#pragma once

#include <functional>

#include <QAccessible>
#include <QString>

class AppLocalizations;
class QAbstractButton;
class QAbstractSlider;
class QLineEdit;
class QWidget;

// What assistive technology reads of the app's widgets, beside what Qt gives
// its own: the app's buttons (cards, rows, icon buttons) are buttons with a
// name, a role other than a button where one says more (a page tab, a radio
// button, a link), dialogs and alerts.
//
// A button's name is, in order: its accessible name, its text, the label
// whose buddy it is (a check box beside its text), the texts of the labels
// it shows (a card: its title, instructor and price), its tooltip (an icon
// button). Any other widget given a role is named by its accessible name or
// its buddy label; a pane or a dialog by its first line, a list by the
// screen or sheet it lies in. Each is read when asked, so it follows the
// language when the labels and tooltips do. Only the app's own classes, and
// widgets the app gave a role, are read this way: Qt's classes keep Qt's
// reading.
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
// Names `widget` from the catalogue, in its language and again when that
// changes: for a control whose name is not a text it shows.
void setName(QWidget *widget, Text text);
// Reads the tooltip's text again, after what it reads has changed.
void refreshToolTip(QWidget *widget);

// Reads `slider`'s value as `text` (a position as a time) rather than a
// number; from before it is first read, and again each time it moves.
void setValueText(QAbstractSlider *slider, const QString &text);

// Reads `widget` as one control of `role` (a tile that is a radio button,
// with the indicator it draws inside): named by the texts it shows, checked
// while a checkable button inside it is, pressed by `press`; what lies
// inside it is not read apart. Before it is first shown.
void readAsOneControl(QWidget *widget, QAccessible::Role role, std::function<void()> press);
// Its checked state where no checkable button inside it shows that.
void setChecked(QWidget *widget, bool checked);
// Whether `widget` lies inside one read as one control.
bool insideOneControl(const QWidget *widget);

// Shows `hint` in the empty field and names the field by it: for a field
// without a label of its own. Called again where the language changes.
void setHint(QLineEdit *field, const QString &hint);

// Makes `holder` read as layers: while one of its child widgets marked
// modal shows, what lies under the topmost of them (earlier in stacking
// order) is left out of what assistive technology reads. Before it is
// first shown.
void holdLayers(QWidget *holder);
// Marks `layer`, a child of a holder of layers, as modal (or no more, as
// it starts to go).
void setModal(QWidget *layer, bool modal = true);
// Leaves `layer`, which is going (it fades out), out of what its holder reads.
void setLeaving(QWidget *layer);
// Tells assistive technology that what `layer`'s holder reads changed (a
// modal layer showed or went).
void layersChanged(QWidget *layer);
// Whether `widget` lies in a layer that a modal layer over it leaves out of
// what assistive technology reads (a page under a sheet), or in one going.
bool coveredByModal(const QWidget *widget);

// Gives `field` Qt's clear button, named by what it does in the field's
// language.
void enableClearButton(QLineEdit *field);

// Announces `widget` as an alert now.
void alert(QWidget *widget);

// Makes `widget` (a snack bar, an error view) an alert, announced each
// time it shows; before it is first shown.
void announceWhenShown(QWidget *widget);

} // namespace Accessibility
