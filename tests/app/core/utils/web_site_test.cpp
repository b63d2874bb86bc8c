/*
 * Checks sameWebSite against a table of URL pairs, asking each pair in both orders so the answer
 * cannot depend on which URL comes first. The rows cover subdomains of one registered domain, host
 * case and a trailing dot, differing ports and schemes, public suffixes of two labels such as
 * edu.eg and co.uk, look-alike hosts, loopback addresses and names, and schemes with no host.
 */
#include <gtest/gtest.h>

#include <QUrl>

#include "core/utils/web_site.h"

namespace {

TEST(WebSite, HostsUnderOneRegisteredDomainAreOneSite) {
    const struct {
        const char *a;
        const char *b;
        // The expected answer: for example meet.school.edu.eg and school.edu.eg are one site, but
        // other.edu.eg is not, because edu.eg is treated as a suffix and the label before it
        // decides.
        bool same;
    } rows[] = {
        {"https://meet.example.com/room", "https://meet.example.com/lobby", true},
        {"https://meet.example.com/room", "https://login.example.com/", true},
        {"https://meet.example.com/room", "http://example.com:8080/", true},
        {"https://MEET.Example.COM./room", "https://example.com/", true},
        {"https://meet.example.com/room", "https://example.org/", false},
        {"https://meet.example.com/room", "https://example.com.evil.net/", false},
        {"https://meet.example.com/room", "https://notexample.com/", false},
        {"https://school.edu.eg/room", "https://meet.school.edu.eg/", true},
        {"https://school.edu.eg/room", "https://other.edu.eg/", false},
        {"https://a.example.co.uk/", "https://b.example.co.uk/", true},
        {"https://a.example.co.uk/", "https://b.other.co.uk/", false},
        {"https://zoom.us/j/1", "https://us05web.zoom.us/j/1", true},
        {"http://127.0.0.1:8765/room", "http://127.0.0.1:9000/lobby", true},
        {"http://127.0.0.1:8765/room", "http://127.0.0.2:8765/room", false},
        {"http://127.0.0.1:8765/room", "http://localhost:8765/room", false},
        {"http://localhost:8765/room", "http://localhost:1/", true},
        {"http://[::1]:8765/room", "http://[::1]:1/", true},
        {"https://meet.example.com/room", "file:///etc/hostname", false},
        {"https://meet.example.com/room", "javascript:alert(1)", false},
        {"data:text/html,x", "data:text/html,x", false},
    };
    for (const auto &row : rows) {
        // Names the pair in any failure, since every row fails on the same line.
        SCOPED_TRACE(std::string(row.a) + " | " + row.b);
        EXPECT_EQ(sameWebSite(QUrl(QString::fromLatin1(row.a)), QUrl(QString::fromLatin1(row.b))), row.same);
        // Swapped: a row passes only if both directions agree with same.
        EXPECT_EQ(sameWebSite(QUrl(QString::fromLatin1(row.b)), QUrl(QString::fromLatin1(row.a))), row.same);
    }
}

} // namespace
