#include "modules/media/stream_range.h"

#include <QList>

#include <algorithm>

namespace {

// A decimal integer (an optional sign, then digits), or nothing.
std::optional<qint64> wholeNumber(const QByteArray &text) {
    const qsizetype digitsFrom = text.startsWith('+') || text.startsWith('-') ? 1 : 0;
    if (text.size() == digitsFrom) return std::nullopt;
    for (qsizetype i = digitsFrom; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok) return std::nullopt;
    return value;
}

} // namespace

StreamRange resolveStreamRange(const std::optional<QByteArray> &rangeHeader, qint64 length) {
    const qint64 last = length - 1;
    StreamRange range{0, last, rangeHeader.has_value()};
    if (!rangeHeader || !rangeHeader->startsWith("bytes=")) return range;

    const QList<QByteArray> pieces = rangeHeader->mid(6).split('-');
    const std::optional<qint64> first = wholeNumber(pieces.value(0));
    qint64 start = pieces.value(0).isEmpty() ? 0 : first.value_or(0);
    qint64 end = last;
    if (pieces.size() > 1 && !pieces[1].isEmpty()) {
        const std::optional<qint64> second = wholeNumber(pieces[1]);
        end = second.value_or(last);
        // "bytes=-N": the final N bytes.
        if (pieces[0].isEmpty() && second) {
            start = *second >= length ? 0 : length - *second;
            end = last;
        }
    }
    range.start = std::max<qint64>(0, std::min(start, last));
    range.end = std::max(range.start, std::min(end, last));
    return range;
}
