#include "core/api/http_consumer.h"

#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QMimeDatabase>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <qcoro/qcoronetworkreply.h>

#include "core/api/query_encoding.h"

namespace {

using json = nlohmann::ordered_json;

QUrl buildUrl(const QString &baseUrl, const QString &path, const QueryParameters &query)
{
    QByteArray text = baseUrl.toUtf8();
    while (text.endsWith('/'))
        text.chop(1);
    if (!path.startsWith(QLatin1Char('/')))
        text += '/';
    text += path.toUtf8();
    const QByteArray encoded = encodeQuery(query);
    if (!encoded.isEmpty())
        text += (path.contains(QLatin1Char('?')) ? '&' : '?') + encoded;
    return QUrl::fromEncoded(text, QUrl::TolerantMode);
}

bool isJsonContentType(const QString &contentType)
{
    const QString mime = contentType.section(QLatin1Char(';'), 0, 0).trimmed().toLower();
    return mime == QStringLiteral("application/json") || mime == QStringLiteral("text/json")
        || mime.endsWith(QStringLiteral("+json"));
}

json decodeBody(const QNetworkReply &reply, const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return nullptr;
    if (isJsonContentType(reply.header(QNetworkRequest::ContentTypeHeader).toString())) {
        json parsed = json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
        if (!parsed.is_discarded())
            return parsed;
    }
    return QString::fromUtf8(bytes).toStdString();
}

// Failures of the transport itself; HTTP errors are told by their status.
std::optional<HttpErrorKind> transportFailure(QNetworkReply::NetworkError error, bool certificateRejected)
{
    switch (error) {
    case QNetworkReply::NoError:
        return std::nullopt;
    case QNetworkReply::OperationCanceledError:
        return HttpErrorKind::Cancelled;
    case QNetworkReply::SslHandshakeFailedError:
        return certificateRejected ? HttpErrorKind::BadCertificate : HttpErrorKind::ConnectionError;
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError:
        return HttpErrorKind::Unknown;
    default:
        break;
    }
    if (error < QNetworkReply::ContentAccessDenied)  // network and proxy layer
        return HttpErrorKind::ConnectionError;
    return std::nullopt;
}

QHttpMultiPart *buildMultipart(const MultipartForm &form, const RequestOptions &options)
{
    auto multipart = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
    for (const MultipartForm::Entry &entry : form.entries()) {
        QHttpPart part;
        QString name = entry.name;
        name.replace(QLatin1Char('"'), QStringLiteral("%22"));
        if (const auto *text = std::get_if<QString>(&entry.value)) {
            part.setHeader(QNetworkRequest::ContentDispositionHeader,
                           QStringLiteral("form-data; name=\"%1\"").arg(name));
            part.setBody(text->toUtf8());
        } else {
            const auto &file = std::get<MultipartForm::FileRef>(entry.value);
            auto device = std::make_unique<QFile>(file.path);
            if (!device->open(QIODevice::ReadOnly))
                throw HttpException(HttpErrorKind::Unknown, options);
            QString filename = file.filename.isEmpty() ? QFileInfo(file.path).fileName() : file.filename;
            filename.replace(QLatin1Char('"'), QStringLiteral("%22"));
            part.setHeader(QNetworkRequest::ContentDispositionHeader,
                           QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"").arg(name, filename));
            part.setHeader(QNetworkRequest::ContentTypeHeader, file.contentType.isEmpty()
                                                                   ? QStringLiteral("application/octet-stream")
                                                                   : file.contentType);
            part.setBodyDevice(device.get());
            device.release()->setParent(multipart.get());
        }
        multipart->append(part);
    }
    return multipart.release();
}

// What the timers saw of one request.
struct Watch {
    bool requestOut = false;
    std::optional<HttpErrorKind> timedOut;
    bool certificateRejected = false;
};

} // namespace

HttpConsumer::HttpConsumer(std::unique_ptr<QNetworkAccessManager> client,
                           std::vector<std::shared_ptr<Interceptor>> interceptors, QString baseUrl,
                           HttpClientSettings settings)
    : client_(std::move(client)),
      interceptors_(std::move(interceptors)),
      baseUrl_(std::move(baseUrl)),
      settings_(std::move(settings))
{
    client_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

HttpConsumer::~HttpConsumer() = default;

QCoro::Task<HttpResponse> HttpConsumer::get(QString path, QueryParameters queryParameters)
{
    return send(RequestOptions{QStringLiteral("GET"), std::move(path), std::move(queryParameters), {}, {}}, {});
}

QCoro::Task<HttpResponse> HttpConsumer::post(QString path, RequestBody body)
{
    return send(RequestOptions{QStringLiteral("POST"), std::move(path), {}, {}, {}}, std::move(body));
}

QCoro::Task<HttpResponse> HttpConsumer::put(QString path, RequestBody body)
{
    return send(RequestOptions{QStringLiteral("PUT"), std::move(path), {}, {}, {}}, std::move(body));
}

QCoro::Task<HttpResponse> HttpConsumer::del(QString path, nlohmann::ordered_json data)
{
    return send(RequestOptions{QStringLiteral("DELETE"), std::move(path), {}, {}, {}}, RequestBody(std::move(data)));
}

QCoro::Task<HttpResponse> HttpConsumer::send(RequestOptions options, RequestBody body)
{
    // The request keeps its consumer, and so its client and reply, alive
    // until it settles; the interceptors are held the same way.
    const auto self = weak_from_this().lock();
    const auto interceptors = interceptors_;
    const auto fail = [&interceptors](const HttpException &error) {
        for (const auto &interceptor : interceptors)
            interceptor->onError(error);
        return error;
    };

    try {
        for (const auto &interceptor : interceptors)
            interceptor->onRequest(options);
    } catch (const HttpException &error) {
        throw fail(error);
    }

    QNetworkRequest request(buildUrl(baseUrl_, options.path, options.queryParameters));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // HTTP/1.1 only, so that "the request is out" is a signal we can see and
    // the connect and receive phases can be told apart.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    if (settings_.sslConfiguration)
        request.setSslConfiguration(*settings_.sslConfiguration);

    QHttpMultiPart *multipart = nullptr;
    QByteArray bytes;
    if (const auto *form = std::get_if<MultipartForm>(&body)) {
        try {
            multipart = buildMultipart(*form, options);
        } catch (const HttpException &error) {
            throw fail(error);
        }
        // The form's own type replaces whatever the interceptors set.
        options.setHeader("content-type", "multipart/form-data; boundary=" + multipart->boundary());
    } else if (const auto *data = std::get_if<json>(&body)) {
        bytes = QByteArray::fromStdString(data->dump(-1, ' ', false, json::error_handler_t::replace));
    }
    for (auto it = options.headers.cbegin(); it != options.headers.cend(); ++it)
        request.setRawHeader(it.key(), it.value());

    const QByteArray verb = options.method.toLatin1();
    QNetworkReply *reply = nullptr;
    if (multipart) {
        reply = client_->sendCustomRequest(request, verb, multipart);
        multipart->setParent(reply);
    } else if (verb == "GET" && std::holds_alternative<std::monostate>(body)) {
        reply = client_->get(request);
    } else {
        reply = client_->sendCustomRequest(request, verb, bytes);
    }
    const QPointer<QNetworkReply> guard(reply);

    // The connect time-out runs until the request is out; from then on the
    // receive time-out runs again after every sign of progress, uploads
    // included, so a long upload that keeps moving is never cut.
    auto watch = std::make_shared<Watch>();
    auto *connectTimer = new QTimer(reply);
    auto *receiveTimer = new QTimer(reply);
    connectTimer->setSingleShot(true);
    receiveTimer->setSingleShot(true);
    receiveTimer->setInterval(settings_.receiveTimeout);
    const auto progress = [watch, connectTimer, receiveTimer] {
        watch->requestOut = true;
        connectTimer->stop();
        receiveTimer->start();
    };
    QObject::connect(reply, &QNetworkReply::requestSent, reply, progress);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, progress);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, progress);
    QObject::connect(reply, &QNetworkReply::uploadProgress, reply, [progress](qint64 sent, qint64) {
        if (sent > 0)
            progress();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [progress](qint64 received, qint64) {
        if (received > 0)
            progress();
    });
    QObject::connect(reply, &QNetworkReply::sslErrors, reply, [watch](const QList<QSslError> &) {
        watch->certificateRejected = true;
    });
    QObject::connect(connectTimer, &QTimer::timeout, reply, [watch, reply] {
        watch->timedOut = HttpErrorKind::ConnectTimeout;
        reply->abort();
    });
    QObject::connect(receiveTimer, &QTimer::timeout, reply, [watch, reply] {
        watch->timedOut = HttpErrorKind::ReceiveTimeout;
        reply->abort();
    });
    connectTimer->start(settings_.connectTimeout);

    co_await reply;
    if (!guard)  // the client went away under the reply
        throw fail(HttpException(HttpErrorKind::Cancelled, options));
    reply->deleteLater();
    connectTimer->stop();
    receiveTimer->stop();

    std::optional<HttpErrorKind> kind = watch->timedOut;
    if (!kind)
        kind = transportFailure(reply->error(), watch->certificateRejected);
    if (kind)
        throw fail(HttpException(*kind, options));

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        throw fail(HttpException(HttpErrorKind::Unknown, options));

    options.inFlight.reset();
    HttpResponse response{status.toInt(), decodeBody(*reply, reply->readAll()), options};
    if (response.statusCode < 200 || response.statusCode > 299 || reply->error() != QNetworkReply::NoError)
        throw fail(HttpException(HttpErrorKind::BadResponse, options, std::move(response)));
    for (const auto &interceptor : interceptors)
        interceptor->onResponse(response);
    co_return response;
}
