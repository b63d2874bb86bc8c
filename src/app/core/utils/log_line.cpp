/*
 * Rewrites text character by character so that it prints as a single log line.
 */
#include "core/utils/log_line.h"

QString oneLogLine(QStringView text) {
    QString line;
    line.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        // The backslash itself is doubled, so a literal "\n" in the text comes out as "\\n" and
        // can never read as an escaped line break.
        case u'\\': line += QStringLiteral("\\\\"); continue;
        case u'\n': line += QStringLiteral("\\n"); continue;
        case u'\r': line += QStringLiteral("\\r"); continue;
        case u'\t': line += QStringLiteral("\\t"); continue;
        default: break;
        }
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph)
            line += QStringLiteral("\\u%1").arg(unsigned(u), 4, 16, QLatin1Char('0'));
        else
            line += c;
    }
    return line;
}
