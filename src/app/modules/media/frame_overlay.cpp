/*
 * Lays a FrameOverlay over a video frame while copying the frame into a second buffer.
 * composeFrame folds a bottom fill layer into the row copy itself, blending with AVX2, SSE2 or
 * scalar code that round alike, then paints the remaining layers with QPainter over the copy.
 * picturesArea and composePictures serve overlays of pictures alone, copying and painting only the
 * rectangles the pictures cover.
 */
#include "modules/media/frame_overlay.h"

#include <cstdint>
#include <cstring>

#include <QPainter>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// x * a / 255, rounded as the raster painter rounds it.
inline std::uint32_t scaledChannel(std::uint32_t x, std::uint32_t a) {
    // Example: x = 128, a = 128 gives t = 16384, t >> 8 = 64, and (16384 + 64 + 128) >> 8 = 64, as
    // 128 * 128 / 255 = 64.25 rounds; x = a = 255 gives exactly 255.
    const std::uint32_t t = x * a;
    return (t + (t >> 8) + 0x80) >> 8;
}

void fillOverTail(const std::uint32_t *from, std::uint32_t *to, int count, QRgb fill) {
    // Premultiplied source-over: each channel is the fill's channel plus the pixel's scaled by 255
    // minus the fill's alpha; a premultiplied channel is at most its alpha, so the sum stays
    // within 255.
    const std::uint32_t rest = 255 - qAlpha(fill);
    for (int i = 0; i < count; ++i) {
        const std::uint32_t p = from[i];
        std::uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8)
            out |= (((fill >> shift) & 0xff) + scaledChannel((p >> shift) & 0xff, rest)) << shift;
        to[i] = out;
    }
}

#if defined(__x86_64__)
// Eight pixels at a time where the processor has the wide instructions; the
// lines go to memory past the cache, as the display reads them, not this.
__attribute__((target("avx2"))) int fillOverWide(const std::uint32_t *from, std::uint32_t *to, int count,
                                                  QRgb fill) {
    int i = 0;
    // Single pixels until the target is 32-byte aligned, as the streaming store needs; fewer than
    // eight left are returned to the caller by index.
    for (; i < count && (reinterpret_cast<std::uintptr_t>(to + i) & 31) != 0; ++i) fillOverTail(from + i, to + i, 1, fill);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i scale = _mm256_set1_epi16(short(255 - qAlpha(fill)));
    const __m256i half = _mm256_set1_epi16(0x80);
    const __m256i colour = _mm256_set1_epi32(int(fill));
    for (; i + 8 <= count; i += 8) {
        const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(from + i));
        // Bytes widened to 16 bits so a channel times the scale fits; rounding matches
        // scaledChannel, and the bytewise add of the fill cannot carry.
        __m256i low = _mm256_mullo_epi16(_mm256_unpacklo_epi8(pixels, zero), scale);
        __m256i high = _mm256_mullo_epi16(_mm256_unpackhi_epi8(pixels, zero), scale);
        low = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(low, _mm256_srli_epi16(low, 8)), half), 8);
        high = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(high, _mm256_srli_epi16(high, 8)), half), 8);
        _mm256_stream_si256(reinterpret_cast<__m256i *>(to + i),
                            _mm256_add_epi8(_mm256_packus_epi16(low, high), colour));
    }
    return i;
}
#endif

// `fill` over `count` pixels of `from`, into `to`: a source-over of one
// colour, in the same pass as the copy, so each pixel is read and written
// once.
void fillOver(const std::uint32_t *from, std::uint32_t *to, int count, QRgb fill) {
    int i = 0;
#if defined(__x86_64__)
    // Asked once per process; the SSE2 loop and the scalar tail finish what the wide pass left.
    static const bool wide = __builtin_cpu_supports("avx2");
    if (wide) i = fillOverWide(from, to, count, fill);
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i scale = _mm_set1_epi16(short(255 - qAlpha(fill)));
    const __m128i half = _mm_set1_epi16(0x80);
    const __m128i colour = _mm_set1_epi32(int(fill));
    auto scaled = [&](__m128i channels) {
        channels = _mm_mullo_epi16(channels, scale);
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(channels, _mm_srli_epi16(channels, 8)), half), 8);
    };
    for (; i + 4 <= count; i += 4) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + i));
        const __m128i low = scaled(_mm_unpacklo_epi8(pixels, zero));
        const __m128i high = scaled(_mm_unpackhi_epi8(pixels, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(to + i), _mm_add_epi8(_mm_packus_epi16(low, high), colour));
    }
#endif
    fillOverTail(from + i, to + i, count - i, fill);
}

} // namespace

void composeFrame(const unsigned char *frame, unsigned char *into, QSize size, std::size_t stride,
                  const FrameOverlay &overlay) {
    const QRect whole(QPoint(0, 0), size);
    auto layer = overlay.layers.begin();
    // A fill at the bottom goes on in the copy itself.
    QRect filled;
    QRgb fill = 0;
    if (layer != overlay.layers.end() && layer->image.isNull()) {
        // Only a fill that is the first layer is folded into the copy; any later fill is painted
        // in stacking order below.
        filled = layer->rect & whole;
        fill = layer->fill;
        ++layer;
    }
    const std::size_t pixelBytes = 4;
    for (int y = 0; y < size.height(); ++y) {
        const unsigned char *from = frame + std::size_t(y) * stride;
        unsigned char *to = into + std::size_t(y) * stride;
        if (filled.isEmpty() || y < filled.top() || y > filled.bottom()) {
            std::memcpy(to, from, std::size_t(size.width()) * pixelBytes);
            continue;
        }
        const std::size_t left = std::size_t(filled.left()) * pixelBytes;
        // QRect's right is inclusive: a fill over x 10 to 19 copies bytes 0 to 40, blends 10
        // pixels from byte 40, and copies the rest from byte 80.
        const std::size_t right = std::size_t(filled.right() + 1) * pixelBytes;
        std::memcpy(to, from, left);
        fillOver(reinterpret_cast<const std::uint32_t *>(from + left), reinterpret_cast<std::uint32_t *>(to + left),
                 filled.width(), fill);
        std::memcpy(to + right, from + right, std::size_t(size.width()) * pixelBytes - right);
    }
#if defined(__x86_64__)
    // The lines written past the cache are all in memory before the display
    // is told of them.
    _mm_sfence();
#endif
    if (layer == overlay.layers.end()) return;
    // Wraps `into` without copying, so the painter draws straight into the target rows.
    QImage image(into, size.width(), size.height(), qsizetype(stride), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    for (; layer != overlay.layers.end(); ++layer) {
        // Fills are kept premultiplied; QColor takes them unpremultiplied.
        if (layer->image.isNull())
            painter.fillRect(layer->rect, QColor::fromRgba(qUnpremultiply(layer->fill)));
        else
            painter.drawImage(layer->rect.topLeft(), layer->image);
    }
}

QRegion picturesArea(const FrameOverlay &overlay, QSize size) {
    QRegion area;
    for (const FrameOverlay::Layer &layer : overlay.layers)
        if (!layer.image.isNull()) area += layer.rect & QRect(QPoint(0, 0), size);
    return area;
}

void composePictures(const unsigned char *frame, unsigned char *into, QSize size, std::size_t stride,
                     const FrameOverlay &overlay, const QRegion &area) {
    // Frame pixels replace what `into` held within the area before the pictures are drawn over
    // them; outside it `into` keeps its content.
    for (const QRect &rect : area)
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            const std::size_t at = std::size_t(y) * stride + std::size_t(rect.left()) * 4;
            std::memcpy(into + at, frame + at, std::size_t(rect.width()) * 4);
        }
    QImage image(into, size.width(), size.height(), qsizetype(stride), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    for (const FrameOverlay::Layer &layer : overlay.layers)
        if (!layer.image.isNull()) painter.drawImage(layer.rect.topLeft(), layer.image);
}
