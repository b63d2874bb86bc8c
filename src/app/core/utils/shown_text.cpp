/*
 * Cuts over-long text to a limit with a trailing ellipsis, and turns tabs into spaces.
 */
#include "core/utils/shown_text.h"

QString shownText(const QString &text, qsizetype limit)
{
    // A limit of zero or less means no cut.
    if (limit <= 0 || text.size() <= limit)
        return text;
    qsizetype cut = limit;
    if (text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut) + QChar(0x2026);
}

QString tabsAsSpaces(QString text)
{
    return text.replace(QLatin1Char('\t'), QLatin1Char(' '));
}
