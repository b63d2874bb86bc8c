#pragma once

class QWidget;

// Esc with the focus anywhere inside `area` goes back by the navigator's back
// rule, also where a widget there takes every key for itself (an embedded
// browser's page), as Esc does on every other page.
void goBackOnEscape(QWidget *area);
