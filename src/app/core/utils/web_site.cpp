#include "core/utils/web_site.h"

#include <QHostAddress>
#include <QStringList>
#include <QUrl>

#include "core/utils/web_link.h"

namespace {

// The second-level labels countries register names under (co.uk, com.eg,
// edu.sa, ac.jp, ...): with a two-letter top level, the domain takes the
// label before them too.
bool isCountrySecondLevel(const QString &label) {
    static const QStringList kLabels{QStringLiteral("ac"),  QStringLiteral("co"),  QStringLiteral("com"),
                                     QStringLiteral("edu"), QStringLiteral("gov"), QStringLiteral("net"),
                                     QStringLiteral("org"), QStringLiteral("or"),  QStringLiteral("ne"),
                                     QStringLiteral("go"),  QStringLiteral("mil"), QStringLiteral("sch"),
                                     QStringLiteral("gob"), QStringLiteral("nic")};
    return kLabels.contains(label);
}

// The registered domain of a host name, or the host itself when it is an
// address by number or has one label.
QString siteOfHost(QString host) {
    if (host.endsWith(u'.')) host.chop(1);
    if (!QHostAddress(host).isNull()) return host;
    const QStringList labels = host.split(u'.');
    if (labels.size() < 2) return host;
    qsizetype kept = 2;
    if (labels.size() >= 3 && labels.last().size() == 2 && isCountrySecondLevel(labels[labels.size() - 2])) kept = 3;
    return labels.mid(labels.size() - kept).join(u'.');
}

} // namespace

bool sameWebSite(const QUrl &a, const QUrl &b) {
    if (!isWebLink(a) || !isWebLink(b)) return false;
    // QUrl keeps host names in lower case.
    return a.host() == b.host() || siteOfHost(a.host()) == siteOfHost(b.host());
}
