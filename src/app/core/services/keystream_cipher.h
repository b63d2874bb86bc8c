#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <memory>

// AES-256 in counter mode, positioned at any byte of its keystream. The whole
// 16-byte counter block is one big-endian number that goes up by one per
// block and wraps at 2^128. Encrypting and decrypting are the same operation;
// each processed byte moves the cipher on by one. A cipher belongs to one user
// at a time; any thread may make and use one. OpenSSL's counter mode does
// the work.
class KeystreamCipher {
public:
    static constexpr qsizetype keySize = 32;
    static constexpr qsizetype blockSize = 16;

    // Keystream byte `offset` counted from `counterBlock` (the counter of
    // block 0) comes next. Throws std::invalid_argument for a key or block of
    // the wrong size or a negative offset.
    KeystreamCipher(QByteArrayView key, QByteArrayView counterBlock, qint64 offset);
    ~KeystreamCipher();
    KeystreamCipher(KeystreamCipher &&) noexcept;
    KeystreamCipher &operator=(KeystreamCipher &&) noexcept;

    QByteArray process(QByteArrayView input);
    // `output` may be `input` itself.
    void process(const char *input, qsizetype length, char *output);

    // `block` plus `blockIndex`, modulo 2^128.
    static QByteArray adjustedCounterBlock(QByteArrayView block, quint64 blockIndex);

private:
    struct Context;
    std::unique_ptr<Context> m_context;
};
