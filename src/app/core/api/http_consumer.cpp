#include "core/api/http_consumer.h"

#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QMimeDatabase>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include "core/api/query_encoding.h"
#include "core/api/reply_body.h"
#include "core/api/reply_deadline.h"
#include "core/api/reply_finished.h"
#include "core/api/response_body.h"
#include "core/utils/logger.h"
#include "core/utils/on_worker.h"

namespace {

// Bodies from this size on are joined and read on a worker: a document of
// tens of megabytes takes the reader a good part of a second.
constexpr qsizetype kWorkerBodyBytes = 256 * 1024;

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

// A line break in a value would end the header and start another one.
std::optional<QByteArray> headerWithLineBreak(const QMap<QByteArray, QByteArray> &headers)
{
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
        if (it.key().contains('\r') || it.key().contains('\n') || it.value().contains('\r')
            || it.value().contains('\n'))
            return it.key();
    }
    return std::nullopt;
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

// A quote or a line break in a part's name or file name would end its
// header early; they go percent-encoded, as browsers send them.
QString headerSafe(QString text)
{
    text.replace(QLatin1Char('"'), QStringLiteral("%22"));
    text.replace(QLatin1Char('\r'), QStringLiteral("%0D"));
    text.replace(QLatin1Char('\n'), QStringLiteral("%0A"));
    return text;
}

QHttpMultiPart *buildMultipart(const MultipartForm &form, const RequestOptions &options)
{
    auto multipart = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
    for (const MultipartForm::Entry &entry : form.entries()) {
        QHttpPart part;
        const QString name = headerSafe(entry.name);
        if (const auto *text = std::get_if<QString>(&entry.value)) {
            part.setHeader(QNetworkRequest::ContentDispositionHeader,
                           QStringLiteral("form-data; name=\"%1\"").arg(name));
            part.setBody(text->toUtf8());
        } else {
            const auto &file = std::get<MultipartForm::FileRef>(entry.value);
            auto device = std::make_unique<QFile>(file.path);
            if (!device->open(QIODevice::ReadOnly))
                throw HttpException(HttpErrorKind::Unknown, options);
            const QString filename = headerSafe(file.filename.isEmpty() ? QFileInfo(file.path).fileName() : file.filename);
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

} // namespace

// What the time-outs and the size check saw of one request. They are set up
// here rather than in the coroutine: its frame must hold nothing without
// linkage.
struct HttpConsumer::ReplyWatch {
    std::optional<HttpErrorKind> stopped;  // a time-out or the body limit
    bool certificateRejected = false;
    std::shared_ptr<ReplyBody> body;
    std::unique_ptr<ReplyDeadline> connect;
    std::unique_ptr<ReplyDeadline> receive;
    std::unique_ptr<ReplyDeadline> whole;

    static std::shared_ptr<ReplyWatch> start(QNetworkReply *reply, const HttpClientSettings &settings,
                                             const std::shared_ptr<state::Clock> &clock)
    {
        auto watch = std::make_shared<ReplyWatch>();
        // Held weakly: the watch owns the deadlines, which hold this.
        const QPointer<QNetworkReply> guard(reply);
        const std::weak_ptr<ReplyWatch> weakWatch = watch;
        const auto stop = [weakWatch, guard](HttpErrorKind kind) {
            const std::shared_ptr<ReplyWatch> watch = weakWatch.lock();
            // A reply that has finished waits only for its request to resume.
            if (!watch || watch->stopped || !guard || guard->isFinished())
                return;
            watch->stopped = kind;
            watch->connect->cancel();
            watch->receive->cancel();
            watch->whole->cancel();
            guard->abort();
        };
        // The connect time-out runs until the request is out; from then on
        // the receive time-out runs again after every sign of progress,
        // uploads included, so a long upload that keeps moving is never cut.
        // The whole request's deadline bounds it all, so that an answer that
        // keeps dripping ends too.
        watch->connect = std::make_unique<ReplyDeadline>(reply, clock, [stop] { stop(HttpErrorKind::ConnectTimeout); });
        watch->receive = std::make_unique<ReplyDeadline>(reply, clock, [stop] { stop(HttpErrorKind::ReceiveTimeout); });
        watch->whole = std::make_unique<ReplyDeadline>(reply, clock, [stop] { stop(HttpErrorKind::ReceiveTimeout); });
        const auto progress = [weakWatch, receiveTimeout = settings.receiveTimeout] {
            if (const std::shared_ptr<ReplyWatch> held = weakWatch.lock()) {
                held->connect->cancel();
                held->receive->set(receiveTimeout);
            }
        };
        // First, so that an answer over the limit stops before it counts as progress.
        watch->body = ReplyBody::collect(reply, settings.maxBodyBytes, [stop] { stop(HttpErrorKind::TooLarge); });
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
        QObject::connect(reply, &QNetworkReply::sslErrors, reply,
                         [watch = weakWatch](const QList<QSslError> &) {
                             if (const auto held = watch.lock())
                                 held->certificateRejected = true;
                         });
        watch->connect->set(settings.connectTimeout);
        watch->whole->set(settings.requestDeadline);
        return watch;
    }
};

HttpException HttpConsumer::failed(const std::vector<std::shared_ptr<Interceptor>> &interceptors, HttpException error)
{
    for (const auto &interceptor : interceptors)
        interceptor->onError(error);
    return error;
}

HttpConsumer::HttpConsumer(std::unique_ptr<QNetworkAccessManager> client,
                           std::vector<std::shared_ptr<Interceptor>> interceptors, QString baseUrl,
                           HttpClientSettings settings, std::shared_ptr<state::Clock> clock)
    : client_(std::move(client)),
      interceptors_(std::move(interceptors)),
      baseUrl_(std::move(baseUrl)),
      settings_(std::move(settings)),
      clock_(clock ? std::move(clock) : std::make_shared<state::RealClock>())
{
    client_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

HttpConsumer::~HttpConsumer() = default;

void HttpConsumer::close()
{
    closed_ = true;
    // The client itself goes with the last request that holds it: deleting
    // it here would wait for its thread, which a name lookup can hold for
    // seconds.
    for (QNetworkReply *reply : client_->findChildren<QNetworkReply *>())
        reply->abort();
}

QCoro::Task<HttpResponse> HttpConsumer::get(QString path, QueryParameters queryParameters)
{
    return send(RequestOptions{QStringLiteral("GET"), std::move(path), std::move(queryParameters), {}, {}}, {});
}

QCoro::Task<HttpResponse> HttpConsumer::post(QString path, RequestBody body, RequestHeaders headers)
{
    return send(RequestOptions{QStringLiteral("POST"), std::move(path), {}, std::move(headers), {}}, std::move(body));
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

    // A closed consumer belongs to a run that is over: nothing goes out, and
    // its interceptors (that run's console and session) hear nothing more.
    if (closed_)
        throw HttpException(HttpErrorKind::Cancelled, options);
    try {
        for (const auto &interceptor : interceptors)
            interceptor->onRequest(options);
    } catch (const HttpException &error) {
        throw failed(interceptors, error);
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
            throw failed(interceptors, error);
        }
        // The form's own type replaces whatever the interceptors set.
        options.setHeader("content-type", "multipart/form-data; boundary=" + multipart->boundary());
    } else if (const auto *data = std::get_if<json>(&body)) {
        bytes = QByteArray::fromStdString(data->dump(-1, ' ', false, json::error_handler_t::replace));
    }
    if (const std::optional<QByteArray> refused = headerWithLineBreak(options.headers)) {
        delete multipart;
        Logger::e(QStringLiteral("Request not sent: the header \"%1\" holds a line break")
                      .arg(QString::fromLatin1(refused->left(64))));
        throw failed(interceptors, HttpException(HttpErrorKind::Unknown, options));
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
    const std::shared_ptr<ReplyWatch> watch = ReplyWatch::start(reply, settings_, clock_);

    // Resumed after the reply's signals have returned: ending the request may
    // free this consumer, its client and the reply.
    ReplyFinished finished(reply);
    co_await finished;
    if (self && self->closed_) {
        if (guard)
            reply->deleteLater();
        throw HttpException(HttpErrorKind::Cancelled, options);
    }
    if (!guard)  // the client went away under the reply
        throw failed(interceptors, HttpException(HttpErrorKind::Cancelled, options));
    reply->deleteLater();

    std::optional<HttpErrorKind> kind = watch->stopped;
    if (!kind)
        kind = transportFailure(reply->error(), watch->certificateRejected);
    if (kind)
        throw failed(interceptors, HttpException(*kind, options));

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        throw failed(interceptors, HttpException(HttpErrorKind::Unknown, options));

    options.inFlight.reset();
    const QString contentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
    QList<QByteArray> pieces = watch->body->takePieces();
    qsizetype answerBytes = 0;
    for (const QByteArray &piece : pieces)
        answerBytes += piece.size();
    const bool replyFailed = reply->error() != QNetworkReply::NoError;
    json data;
    if (answerBytes < kWorkerBodyBytes) {
        data = decodeResponseBody(contentType, ReplyBody::joined(std::move(pieces)));
    } else {
        QCoro::Task<json> decoding = onWorker([contentType, pieces = std::move(pieces)]() mutable {
            return decodeResponseBody(contentType, ReplyBody::joined(std::move(pieces)));
        });
        data = co_await std::move(decoding);
    }
    HttpResponse response{status.toInt(), std::move(data), options};
    if (response.statusCode < 200 || response.statusCode > 299 || replyFailed)
        throw failed(interceptors, HttpException(HttpErrorKind::BadResponse, options, std::move(response)));
    for (const auto &interceptor : interceptors)
        interceptor->onResponse(response);
    co_return response;
}
