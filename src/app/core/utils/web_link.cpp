#include "core/utils/web_link.h"

#include <QUrl>

bool isWebLink(const QUrl &url) {
    // QUrl keeps schemes in lower case.
    const QString scheme = url.scheme();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
}
