#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <stdexcept>

#include "core/services/keystream_cipher.h"

// A stored file that this installation's key cannot decrypt: too short, not
// starting with our header, of a format version we do not know, or written
// under another key. Its message names which, never a key byte.
class StoredFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// n bytes from the system's cryptographically secure random source; throws
// std::runtime_error when it cannot give them.
QByteArray secureRandomBytes(qsizetype n);

// The installation's file key as plain bytes. It never changes, so a copy may
// be handed to another thread (the stream server's) and used there.
//
// A stored file is a header of headerSize bytes followed by the whole plain
// file encrypted with AES-256 in counter mode from the header's own random
// counter block. Header: the magic "NVEF", version 1, three zero bytes, the
// 16-byte counter block, and 8 bytes of HMAC-SHA-256 under the key over the
// bytes before them, which tells a file of another key from one of ours.
class FileKey {
public:
    static constexpr qint64 headerSize = 32;

    // Throws std::invalid_argument unless `key` has 32 bytes.
    explicit FileKey(QByteArray key);

    // The key itself, for the stream server in the media module.
    const QByteArray &bytes() const { return m_key; }

    // The header of a new stored file, with a fresh counter block.
    QByteArray newFileHeader() const;

    // A cipher whose next byte is plain byte `plainOffset` of the file that
    // starts with `header` (the first headerSize bytes of the stored file).
    // Throws StoredFileError when the header is not one of this key.
    KeystreamCipher cipherAt(QByteArrayView header, qint64 plainOffset) const;

private:
    QByteArray keyCheck(QByteArrayView headerStart) const;

    QByteArray m_key;
};
