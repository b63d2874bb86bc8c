/*
 * Turns a JSON parameter object into URL query text. encodeQuery walks the top-level members in
 * order, and append recurses into arrays and objects, growing bracketed keys, until each leaf adds
 * one encoded pair.
 */
#include "core/api/query_encoding.h"

#include <QList>
#include <QUrl>

QByteArray encodeQueryValue(const QString &value)
{
    return QUrl::toPercentEncoding(value);
}

QByteArray encodeQueryKey(const QString &key)
{
    // The brackets are passed as characters excluded from encoding, so nested keys such as tags[0]
    // stay readable.
    return QUrl::toPercentEncoding(key, QByteArrayLiteral("[]"));
}

namespace {

QString scalarText(const nlohmann::ordered_json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    // Non-strings are written as JSON text, so true stays true and 2.5 stays 2.5, without quotes.
    return QString::fromStdString(value.dump());
}

void append(QList<QByteArray> &pairs, const QString &key, const nlohmann::ordered_json &value)
{
    if (value.is_null()) {
        pairs.append(encodeQueryKey(key));
    } else if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i)
            append(pairs, key + QLatin1Char('[') + QString::number(i) + QLatin1Char(']'), value[i]);
    } else if (value.is_object()) {
        for (const auto &[name, inner] : value.items())
            append(pairs, key + QLatin1Char('[') + QString::fromStdString(name) + QLatin1Char(']'), inner);
    } else {
        pairs.append(encodeQueryKey(key) + '=' + encodeQueryValue(scalarText(value)));
    }
}

} // namespace

QByteArray encodeQuery(const QueryParameters &parameters)
{
    if (!parameters.is_object())
        return {};
    QList<QByteArray> pairs;
    for (const auto &[name, value] : parameters.items())
        append(pairs, QString::fromStdString(name), value);
    return pairs.join('&');
}
