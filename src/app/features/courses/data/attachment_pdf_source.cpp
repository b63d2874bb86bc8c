#include "features/courses/data/attachment_pdf_source.h"

#include <memory>
#include <stdexcept>

#include <QCoroFuture>
#include <QCoroNetworkReply>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPromise>
#include <QThreadPool>
#include <QUrl>

#include "core/services/downloads_folder.h"
#include "core/services/encryption_service.h"

namespace {

// Runs on a worker thread: the whole stored file, decrypted past its header.
QByteArray decryptedStoredAttachment(const FileKey &key, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("the stored attachment cannot be read");
    const QByteArray header = file.read(FileKey::headerSize);
    if (header.size() != FileKey::headerSize)
        throw StoredFileError("the stored attachment is shorter than its header");
    QByteArray body = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw std::runtime_error("the stored attachment cannot be read");
    KeystreamCipher cipher = key.cipherAt(header, 0);
    cipher.process(body.constData(), body.size(), body.data());
    return body;
}

} // namespace

bool AttachmentPdfSource::isWebAddress(const QString &address)
{
    return address.startsWith(QLatin1String("http://")) || address.startsWith(QLatin1String("https://"));
}

QCoro::Task<QByteArray> AttachmentPdfSource::fetch(QString url, std::chrono::milliseconds receiveTimeout,
                                                   QObject *owner)
{
    const QUrl address(url);
    if (!address.isValid() || address.host().isEmpty())
        throw std::invalid_argument("not a web address");
    auto network = std::make_unique<QNetworkAccessManager>();
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // Counted afresh from every byte that comes, as the app's other requests do.
    request.setTransferTimeout(int(receiveTimeout.count()));
    std::unique_ptr<QNetworkReply> reply(network->get(request));
    // Nobody waits for the bytes once the owner is gone. Queued: the abort
    // ends this coroutine, which must not happen inside the owner's
    // destructor.
    if (owner != nullptr)
        QObject::connect(owner, &QObject::destroyed, reply.get(), &QNetworkReply::abort, Qt::QueuedConnection);
    co_await qCoro(reply.get()).waitForFinished();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299)
        throw std::runtime_error("the attachment could not be fetched");
    co_return reply->readAll();
}

QCoro::Task<QByteArray> AttachmentPdfSource::decryptStored(std::shared_ptr<EncryptionService> encryption,
                                                           QString downloadsFolder, QString path)
{
    co_await encryption->initialize();
    const QString inside = regularFileInside(downloadsFolder, path);
    if (inside.isEmpty())
        throw std::runtime_error("the attachment is not a stored file");
    const FileKey key = encryption->fileKey();

    auto promise = std::make_shared<QPromise<QByteArray>>();
    QFuture<QByteArray> future = promise->future();
    QThreadPool::globalInstance()->start([promise, key, inside] {
        promise->start();
        try {
            promise->addResult(decryptedStoredAttachment(key, inside));
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    co_return co_await future;
}
