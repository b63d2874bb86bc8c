#include "host/hand_over_message.h"

#include <optional>

#include <QDataStream>
#include <QIODevice>

namespace host::HandOverMessage {

namespace {

constexpr quint32 kMagic = 0x4e524c31;  // "NRL1"
constexpr quint32 kTaken = 0x4e524c41;  // "NRLA"

} // namespace

QByteArray encode(const QStringList &arguments) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << kMagic << arguments;
    return bytes;
}

namespace {

// A big-endian 32-bit number at `at`, moving past it; nothing when the bytes
// end first.
std::optional<quint32> number(const QByteArray &bytes, qsizetype &at) {
    if (bytes.size() - at < 4) return std::nullopt;
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData() + at);
    at += 4;
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

} // namespace

// Read by hand rather than by QDataStream, which reserves room for the
// count of texts and the length of each as the message claims them, before
// any of their bytes are seen.
Reading read(const QByteArray &bytes) {
    if (bytes.size() > kMaxBytes) return {Reading::Status::Refused, {}};
    qsizetype at = 0;
    const std::optional<quint32> magic = number(bytes, at);
    if (!magic) return {};
    if (*magic != kMagic) return {Reading::Status::Refused, {}};
    const std::optional<quint32> count = number(bytes, at);
    if (!count) return {};
    // Each text takes at least its length's four bytes.
    if (*count > quint32(kMaxBytes / 4)) return {Reading::Status::Refused, {}};
    QStringList arguments;
    for (quint32 i = 0; i < *count; ++i) {
        const std::optional<quint32> length = number(bytes, at);
        if (!length) return {};
        if (*length == 0xffffffffu) {  // a null text
            arguments.append(QString());
            continue;
        }
        if (*length % 2 != 0 || *length > quint32(kMaxBytes)) return {Reading::Status::Refused, {}};
        if (bytes.size() - at < qsizetype(*length)) return {};
        QString text(qsizetype(*length / 2), Qt::Uninitialized);
        const auto *p = reinterpret_cast<const uchar *>(bytes.constData() + at);
        for (qsizetype c = 0; c < text.size(); ++c)
            text[c] = QChar(char16_t((p[2 * c] << 8) | p[2 * c + 1]));
        at += qsizetype(*length);
        arguments.append(std::move(text));
    }
    if (at != bytes.size()) return {Reading::Status::Refused, {}};
    return {Reading::Status::Complete, std::move(arguments)};
}

QByteArray taken() {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << kTaken;
    return bytes;
}

bool isTaken(const QByteArray &answer) {
    return answer == taken();
}

} // namespace host::HandOverMessage
