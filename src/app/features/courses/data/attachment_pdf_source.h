#pragma once

#include <chrono>
#include <memory>

#include <QByteArray>
#include <QCoroTask>
#include <QString>

class EncryptionService;
class QObject;

// Where an attachment's PDF bytes come from. A web address (http or https)
// is fetched into memory by a plain GET without the app's token; anything
// else is the path of a stored, encrypted file, read only when it lies
// inside the downloads folder and decrypted in memory on a worker thread, so
// no plain copy reaches the disk. Both throw on any failure. A fetch fails
// once no byte has come for `receiveTimeout`, and is aborted when `owner`
// goes.
class AttachmentPdfSource {
public:
    AttachmentPdfSource() = delete;

    static bool isWebAddress(const QString &address);

    static QCoro::Task<QByteArray> fetch(QString url, std::chrono::milliseconds receiveTimeout, QObject *owner);
    static QCoro::Task<QByteArray> decryptStored(std::shared_ptr<EncryptionService> encryption,
                                                 QString downloadsFolder, QString path);
};
