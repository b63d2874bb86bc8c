#pragma once

#include <memory>
#include <variant>

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <nlohmann/json.hpp>

// Query parameters: a JSON object in the order given. A null value is sent
// as the bare key, a list as one "key[i]" per element (none when empty).
using QueryParameters = nlohmann::ordered_json;

// A multipart/form-data body: text fields and files, sent in the order added.
class MultipartForm {
public:
    struct FileRef {
        QString path;         // read when the request is sent
        QString filename;     // empty: the file's own name
        QString contentType;  // empty: application/octet-stream
        bool operator==(const FileRef &) const = default;
    };
    struct Entry {
        QString name;
        std::variant<QString, FileRef> value;
        bool operator==(const Entry &) const = default;
    };

    MultipartForm &addField(QString name, QString value);
    MultipartForm &addFile(QString name, QString path, QString filename = {}, QString contentType = {});

    const QList<Entry> &entries() const { return entries_; }
    bool operator==(const MultipartForm &) const = default;

private:
    QList<Entry> entries_;
};

// No body, a JSON body, or a multipart form.
using RequestBody = std::variant<std::monostate, nlohmann::ordered_json, MultipartForm>;

// Headers a caller sets itself, by lower-case name; the interceptors leave
// an authorization given here alone.
using RequestHeaders = QMap<QByteArray, QByteArray>;

// What a request was made of, as the interceptor and the caller see it. The
// headers may hold the bearer token: never print them.
struct RequestOptions {
    QString method;
    QString path;  // as the API class gave it, below the base URL
    QueryParameters queryParameters;  // null: none
    QMap<QByteArray, QByteArray> headers;  // lower-case names
    // Anything an interceptor needs kept while the request is in flight; the
    // consumer lets go of it when the request settles.
    std::shared_ptr<const void> inFlight;

    QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
    void setHeader(const QByteArray &name, QByteArray value) { headers.insert(name.toLower(), std::move(value)); }
};

// An answer: the status, the decoded body (a JSON object or list when the
// answer was JSON, a string for any other text, null when there was none)
// and the options of the request.
struct HttpResponse {
    int statusCode = 0;
    nlohmann::ordered_json data;
    RequestOptions requestOptions;
};
