#pragma once

#include <cstdint>
#include <string>

#include <QByteArray>
#include <QtEndian>

namespace norvelanta::test {

// A PNG of `side` by `side` pixels, all black, in colour (or grey), whose
// file is tens of kilobytes: read at full size it takes four bytes a pixel
// (64 MB at 4000). Written by hand, so the test never holds the picture.
inline std::string pngBomb(int side, bool colour = true)
{
    const auto crc32 = [](const QByteArray &bytes) {
        std::uint32_t crc = 0xFFFFFFFFu;
        for (const char byte : bytes) {
            crc ^= std::uint8_t(byte);
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    };
    const auto be32 = [](std::uint32_t value) {
        QByteArray bytes(4, '\0');
        qToBigEndian(value, bytes.data());
        return bytes;
    };
    const auto chunk = [&](const char *type, const QByteArray &data) {
        const QByteArray typed = QByteArray(type) + data;
        return be32(std::uint32_t(data.size())) + typed + be32(crc32(typed));
    };
    // 8 bits, RGB or grey, no interlace.
    const QByteArray header = be32(std::uint32_t(side)) + be32(std::uint32_t(side)) +
                              QByteArray(colour ? "\x08\x02\x00\x00\x00" : "\x08\x00\x00\x00\x00", 5);
    // Every row its filter byte (none) and its black pixels; qCompress puts
    // the length before the zlib stream.
    const int channels = colour ? 3 : 1;
    const QByteArray rows(qsizetype(side) * (qsizetype(side) * channels + 1), '\0');
    const QByteArray compressed = qCompress(rows, 9).mid(4);
    const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", compressed) +
                           chunk("IEND", QByteArray());
    return png.toStdString();
}

} // namespace norvelanta::test
