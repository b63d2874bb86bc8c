#pragma once

#include <QByteArray>
#include <QString>

#include "core/api/http_types.h"

// Percent-encodes one query key or value: everything but A-Z a-z 0-9 - . _ ~
// is encoded, "+" and spaces included. In keys "[" and "]" stay literal.
QByteArray encodeQueryValue(const QString &value);
QByteArray encodeQueryKey(const QString &key);

// The query text (without "?") of a parameter object: "key=value" joined by
// "&"; a null value gives the bare key; a list gives "key[0]=...",
// "key[1]=..." and nothing when empty; an object gives "key[name]=...".
// Numbers and truth values are written as JSON writes them.
QByteArray encodeQuery(const QueryParameters &parameters);
