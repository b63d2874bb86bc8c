/*
 * Gets an attachment's bytes either from the network or from a stored encrypted copy, each bounded
 * by AttachmentLimits. A fetch creates its own network manager and collects the reply in pieces
 * under a byte limit. One deadline covers the whole download and another is reset on each
 * readyRead. After the reply finishes, a passed limit is checked before the reply's status, and
 * the pieces are joined on a worker. A stored file is resolved inside the downloads folder,
 * checked against its size, and read and decrypted in place on a worker with the encryption
 * service's file key.
 */
#include "features/courses/data/attachment_pdf_source.h"

#include <memory>
#include <stdexcept>

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>

#include "core/api/reply_body.h"
#include "core/api/reply_deadline.h"
#include "core/api/reply_finished.h"
#include "core/providers/api_providers.h"
#include "core/services/downloads_folder.h"
#include "core/services/encryption_service.h"
#include "core/utils/on_worker.h"
#include "core/utils/release_freed_memory.h"
#include "state/clock_provider.h"

// Starts from the default limits and replaces only the receive timeout with the HTTP client's, so
// the 200 MiB cap and the ten-minute whole download stay; watching the settings rebuilds the
// limits when they change.
const state::Provider<AttachmentLimits> attachmentLimitsProvider([](state::Ref ref) {
    AttachmentLimits limits;
    limits.receiveTimeout = ref.watch(httpClientSettingsProvider).receiveTimeout;
    return limits;
});

namespace {

// Runs on a worker thread: the whole stored file, decrypted past its header.
QByteArray decryptedStoredAttachment(const FileKey &key, const QString &path, qint64 maxBytes)
{
    QFile file(path);
    // A missing or unreadable file fails with a plain runtime_error, not an AttachmentError.
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("the stored attachment cannot be read");
    // Checked from the size before any reading: with maxBytes 100, a file holding the header plus
    // 101 bytes is refused at once.
    if (file.size() - FileKey::headerSize > maxBytes)
        throw AttachmentError(AttachmentError::Kind::tooLarge, "the stored attachment is larger than the limit");
    const QByteArray header = file.read(FileKey::headerSize);
    // A file shorter than its header throws StoredFileError rather than AttachmentError.
    if (header.size() != FileKey::headerSize)
        throw StoredFileError("the stored attachment is shorter than its header");
    // Read up to the limit, whatever the file has become since it was sized.
    QByteArray body = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        throw std::runtime_error("the stored attachment cannot be read");
    // Reading maxBytes + 1 catches a file that grew after it was sized: 101 bytes read against a
    // limit of 100 is refused.
    if (body.size() > maxBytes)
        throw AttachmentError(AttachmentError::Kind::tooLarge, "the stored attachment is larger than the limit");
    // The keystream starts at offset 0 of the body, and process writes back into the same buffer,
    // so no second copy is made.
    KeystreamCipher cipher = key.cipherAt(header, 0);
    cipher.process(body.constData(), body.size(), body.data());
    return body;
}

// What stopped a fetch before its answer was whole.
struct AttachmentFetchWatch {
    bool tooLarge = false;
    bool tooSlow = false;
};

} // namespace

bool AttachmentPdfSource::isWebAddress(const QString &address)
{
    return address.startsWith(QLatin1String("http://")) || address.startsWith(QLatin1String("https://"));
}

QCoro::Task<QByteArray> AttachmentPdfSource::fetch(QString url, AttachmentLimits limits,
                                                   std::shared_ptr<state::Clock> clock, QObject *owner)
{
    const QUrl address(url);
    // Only validity and a host are checked here; "x" parses with an empty host and is refused
    // before any request.
    if (!address.isValid() || address.host().isEmpty())
        throw std::invalid_argument("not a web address");
    // Without a clock given, the deadlines run on real time.
    if (!clock)
        clock = std::make_shared<state::RealClock>();
    // The manager lives in this coroutine's frame, so it lasts for as long as the reply is
    // awaited.
    auto network = std::make_unique<QNetworkAccessManager>();
    QNetworkRequest request(address);
    // Redirects are followed, except one from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = network->get(request);
    const QPointer<QNetworkReply> guard(reply);
    // Nobody waits for the bytes once the owner is gone. Queued: the abort
    // ends this coroutine, which must not happen inside the owner's
    // destructor.
    if (owner != nullptr)
        QObject::connect(owner, &QObject::destroyed, reply, &QNetworkReply::abort, Qt::QueuedConnection);

    // The flags are shared with the limit callbacks and read once the reply has finished.
    auto watch = std::make_shared<AttachmentFetchWatch>();
    const std::shared_ptr<ReplyBody> body =
        ReplyBody::collect(reply, limits.maxBytes, [watch] { watch->tooLarge = true; });
    ReplyDeadline whole(reply, clock, [watch] { watch->tooSlow = true; });
    whole.set(limits.wholeDownload);
    // Counted afresh from every piece that comes; a drip is ended by the
    // whole download's limit.
    auto idle = std::make_shared<ReplyDeadline>(reply, clock, [watch] { watch->tooSlow = true; });
    idle->set(limits.receiveTimeout);
    QObject::connect(reply, &QNetworkReply::readyRead, reply,
                     [weak = std::weak_ptr<ReplyDeadline>(idle), timeout = limits.receiveTimeout] {
                         // The weak pointer keeps this connection from holding the idle deadline
                         // alive after the coroutine ends.
                         if (const std::shared_ptr<ReplyDeadline> held = weak.lock())
                             held->set(timeout);
                     });

    ReplyFinished finished(reply);  // never inside the reply's abort()
    co_await finished;
    // If the reply was deleted while it was awaited, nothing of it is read.
    if (!guard)
        throw std::runtime_error("the attachment fetch was cancelled");
    // Deferred deletion keeps the reply usable for the checks below.
    reply->deleteLater();
    // A passed limit is reported by its kind, ahead of the reply's own error and status; size wins
    // over time when both tripped.
    if (watch->tooLarge) {
        // What the cut answer held goes back to the system.
        QCoro::Task<> releasing = onWorker([] { releaseFreedMemory(); });
        co_await std::move(releasing);
        throw AttachmentError(AttachmentError::Kind::tooLarge, "the attachment is larger than the limit");
    }
    if (watch->tooSlow)
        throw AttachmentError(AttachmentError::Kind::tooSlow, "the attachment took longer than the limit");
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Any status outside 200 to 299 counts as failure, for example 304, or a missing status read
    // as 0.
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299)
        throw AttachmentError(AttachmentError::Kind::failed, "the attachment could not be fetched");
    // The pieces are taken out of the collector and moved into the worker lambda.
    QList<QByteArray> pieces = body->takePieces();
    // Joining a large document's pieces copies it whole: not on this thread.
    QCoro::Task<QByteArray> joining =
        onWorker([pieces = std::move(pieces)]() mutable { return ReplyBody::joined(std::move(pieces)); });
    co_return co_await std::move(joining);
}

QCoro::Task<QByteArray> AttachmentPdfSource::decryptStored(std::shared_ptr<EncryptionService> encryption,
                                                           QString downloadsFolder, QString path, qint64 maxBytes)
{
    // Initialization completes before the file key is asked for.
    co_await encryption->initialize();
    const QString inside = regularFileInside(downloadsFolder, path);
    // An empty result means the path is not a regular file inside the downloads folder; nothing is
    // read then.
    if (inside.isEmpty())
        throw std::runtime_error("the attachment is not a stored file");
    // The key is copied into the worker lambda, together with the resolved path rather than the
    // one given.
    const FileKey key = encryption->fileKey();
    QCoro::Task<QByteArray> reading =
        onWorker([key, inside, maxBytes] { return decryptedStoredAttachment(key, inside, maxBytes); });
    co_return co_await std::move(reading);
}
