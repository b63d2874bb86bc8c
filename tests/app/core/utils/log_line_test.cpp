#include "core/utils/log_line.h"

#include <gtest/gtest.h>

namespace {

// Outside text stays on its one line, and an escape it holds cannot be told
// from one the rule made.
TEST(OneLogLine, BreaksAndControlsBecomeEscapesAndBackslashesDouble)
{
    const struct {
        const char *what;
        QString text;
        QString line;
    } cases[] = {
        {"plain text, Arabic too", QStringLiteral(u"joined مرحبا 100%"), QStringLiteral(u"joined مرحبا 100%")},
        {"line breaks", QStringLiteral("a\nb\r\nc"), QStringLiteral("a\\nb\\r\\nc")},
        {"a tab, an escape and a NUL", QString::fromUtf8("t\tx\x1b[2Jz\0e", 10), QStringLiteral("t\\tx\\u001b[2Jz\\u0000e")},
        {"next line, the line and paragraph separators", QStringLiteral(u"a\u0085b\u2028c\u2029d"),
         QStringLiteral("a\\u0085b\\u2028c\\u2029d")},
        {"an escape written out", QStringLiteral("forged\\nline"), QStringLiteral("forged\\\\nline")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(oneLogLine(c.text), c.line);
    }
}

} // namespace
