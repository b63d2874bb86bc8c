#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>

// The bytes a stream answer sends of a file of `length` bytes (at least 1).
struct StreamRange {
    enum class Answer {
        whole,         // 200, the whole file
        partial,       // 206 with content-range "bytes start-end/length"
        unsatisfiable, // 416 with content-range "bytes */length", no body
    };
    Answer answer = Answer::whole;
    qint64 start = 0;
    qint64 end = 0; // inclusive
};

// From the request's "range" header, if it has one, as HTTP reads it: one
// range of the unit "bytes" ("first-", "first-last" or "-suffix", digits
// only) is answered in part, its end cut to the file; a first byte past the
// file, or a suffix of none, is unsatisfiable. A header of another unit, of
// another form (a last before the first among them) or with a list of
// ranges is ignored: the whole file, as HTTP allows.
StreamRange resolveStreamRange(const std::optional<QByteArray> &rangeHeader, qint64 length);
