#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>

// The bytes a stream answer sends of a file of `length` bytes (at least 1).
struct StreamRange {
    qint64 start = 0;
    qint64 end = 0;       // inclusive
    bool partial = false; // 206 with content-range, else 200
};

// From the request's "range" header, if it has one. Lenient on purpose: a
// form it cannot read gives the whole file (still as 206), a list of ranges
// likewise, and a start or end past the file is clamped to it.
StreamRange resolveStreamRange(const std::optional<QByteArray> &rangeHeader, qint64 length);
