#include "modules/media/stream_range.h"

#include <algorithm>
#include <limits>

namespace {

// A run of decimal digits, saturated at the largest qint64 (larger than
// any file); nothing when the text is empty or holds anything else.
std::optional<qint64> rangeDigits(QByteArrayView text) {
    if (text.isEmpty()) return std::nullopt;
    qint64 value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const int digit = c - '0';
        value = value > (std::numeric_limits<qint64>::max() - digit) / 10 ? std::numeric_limits<qint64>::max()
                                                                           : value * 10 + digit;
    }
    return value;
}

} // namespace

StreamRange resolveStreamRange(const std::optional<QByteArray> &rangeHeader, qint64 length) {
    const qint64 last = length - 1;
    const StreamRange whole{StreamRange::Answer::whole, 0, last};
    const StreamRange unsatisfiable{StreamRange::Answer::unsatisfiable, 0, last};
    if (!rangeHeader) return whole;
    const QByteArray text = rangeHeader->trimmed();
    const qsizetype equals = text.indexOf('=');
    if (equals < 0 || text.left(equals).trimmed().compare("bytes", Qt::CaseInsensitive) != 0) return whole;
    const QByteArray rangeSet = text.mid(equals + 1).trimmed();
    // A list of ranges: a multipart answer would be needed, the whole file is simpler and allowed.
    if (rangeSet.contains(',')) return whole;
    const qsizetype dash = rangeSet.indexOf('-');
    if (dash < 0) return whole;
    const QByteArrayView firstText = QByteArrayView(rangeSet).first(dash);
    const QByteArrayView lastText = QByteArrayView(rangeSet).sliced(dash + 1);

    if (firstText.isEmpty()) {
        // "-N": the final N bytes, the whole file when N covers it.
        const std::optional<qint64> suffix = rangeDigits(lastText);
        if (!suffix) return whole;
        if (*suffix == 0) return unsatisfiable;
        return {StreamRange::Answer::partial, *suffix >= length ? 0 : length - *suffix, last};
    }
    const std::optional<qint64> first = rangeDigits(firstText);
    if (!first) return whole;
    qint64 end = last;
    if (!lastText.isEmpty()) {
        const std::optional<qint64> given = rangeDigits(lastText);
        if (!given || *given < *first) return whole;
        end = std::min(*given, last);
    }
    if (*first > last) return unsatisfiable;
    return {StreamRange::Answer::partial, *first, end};
}
