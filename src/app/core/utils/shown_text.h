#pragma once

#include <QString>

// Text for a line or a card, cut before layout: a label lays out all of its
// text, and a server can send megabytes where a title belongs. The cut ends
// with an ellipsis; surrogate pairs are never split.
inline constexpr qsizetype kShownTextLimit = 300;
QString shownText(const QString &text, qsizetype limit = kShownTextLimit);

// `text` with every tab a word space: for a text made with a tab (a price,
// a salutation) that is shown on one line, so that what a label measures is
// what it draws.
QString tabsAsSpaces(QString text);
