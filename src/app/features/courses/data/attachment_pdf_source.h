#pragma once

#include <chrono>
#include <memory>
#include <stdexcept>

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include "state/clock.h"
#include "state/providers.h"

class EncryptionService;
class QObject;

// What one attachment may cost. A server (or a damaged proxy) can send
// gigabytes where a PDF belongs, or send it a byte a second.
struct AttachmentLimits {
    // A larger document is refused at its headers when they announce its
    // length, else cut as soon as it passes this; a stored one is not read.
    qint64 maxBytes = 200LL * 1024 * 1024;
    // From the request to the last byte, however steadily it comes. Zero: none.
    std::chrono::milliseconds wholeDownload{std::chrono::minutes(10)};
    // Longest wait for the next piece of the answer. Zero: none.
    std::chrono::milliseconds receiveTimeout{60000};

    bool operator==(const AttachmentLimits &) const = default;
};

// The limits, with the API's receive time-out.
extern const state::Provider<AttachmentLimits> attachmentLimitsProvider;

// Why an attachment could not be had; its message names no address.
class AttachmentError : public std::runtime_error {
public:
    enum class Kind { failed, tooLarge, tooSlow };
    AttachmentError(Kind kind, const char *what) : std::runtime_error(what), m_kind(kind) {}
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

// Where an attachment's PDF bytes come from. A web address (http or https)
// is fetched into memory by a plain GET without the app's token; anything
// else is the path of a stored, encrypted file, read only when it lies
// inside the downloads folder and decrypted in memory on a worker thread, so
// no plain copy reaches the disk. Both throw on any failure, an
// AttachmentError where the limits were passed. A fetch's time limits run on
// `clock`, and it is aborted when `owner` goes.
class AttachmentPdfSource {
public:
    AttachmentPdfSource() = delete;

    static bool isWebAddress(const QString &address);

    static QCoro::Task<QByteArray> fetch(QString url, AttachmentLimits limits, std::shared_ptr<state::Clock> clock,
                                         QObject *owner);
    static QCoro::Task<QByteArray> decryptStored(std::shared_ptr<EncryptionService> encryption,
                                                 QString downloadsFolder, QString path, qint64 maxBytes);
};
