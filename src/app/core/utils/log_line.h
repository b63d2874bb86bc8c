#pragma once

#include <QString>
#include <QStringView>

// `text` from outside the app (a web page's console, say) made into one log
// line that cannot pass for another: line breaks and every other control or
// separator character become escapes ("\n", "\r", "\t", "\u2028", ...), and
// a backslash is doubled, so an escape in the text stays told apart.
QString oneLogLine(QStringView text);
