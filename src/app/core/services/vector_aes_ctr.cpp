/*
 * Encrypts or decrypts with AES-256 in counter mode using the VAES and AVX-512 instructions of
 * x86-64 processors, a chunk of 32 blocks at a time. The constructor expands the key once and
 * reads the 16-byte counter block as two big-endian 64-bit halves. process() XORs keystream into
 * the data and keeps the unused end of a tail's chunk, so a stream split over several calls gives
 * the same bytes as one call. available() enables the path only when the processor has the
 * instructions and a self-test matches OpenSSL's AES-256-CTR, and it caches that answer. On other
 * platforms available() is false and process() leaves the output untouched.
 */
#include "core/services/vector_aes_ctr.h"

#include "core/services/crypto_library.h"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#define NORVELANTA_VECTOR_AES 1
#endif

namespace {

using u128 = unsigned __int128;

// Writes the 128-bit counter as a big-endian block: the high half comes first, and each half is
// byte-swapped from the little-endian host order.
void storeBigEndian(u128 value, unsigned char *block) {
    const uint64_t high = __builtin_bswap64(uint64_t(value >> 64));
    const uint64_t low = __builtin_bswap64(uint64_t(value));
    std::memcpy(block, &high, 8);
    std::memcpy(block + 8, &low, 8);
}

// Reads 8 bytes as a big-endian number. The constructor splits the counter block into its two
// halves with it.
uint64_t loadBigEndian(const unsigned char *bytes) {
    uint64_t value;
    std::memcpy(&value, bytes, 8);
    return __builtin_bswap64(value);
}

#if NORVELANTA_VECTOR_AES

#define NORVELANTA_AES_TARGET __attribute__((target("aes")))
#define NORVELANTA_VAES_TARGET __attribute__((target("avx512f,avx512bw,vaes,aes")))

// The AES-256 key schedule with the processor's key expansion assist
// (FIPS 197, section 5.2): `previous` and `assist` give the next even round key.
NORVELANTA_AES_TARGET __m128i evenRoundKey(__m128i previous, __m128i assist) {
    // These two shift-and-XOR steps make each 32-bit word the XOR of itself and every word before
    // it in the previous even key.
    previous = _mm_xor_si128(previous, _mm_slli_si128(previous, 4));
    previous = _mm_xor_si128(previous, _mm_slli_si128(previous, 8));
    // Shuffle 0xff copies the assist's top word, which is rotated, substituted and carries the
    // round constant, into all four words.
    return _mm_xor_si128(previous, _mm_shuffle_epi32(assist, 0xff));
}

// The next odd round key from the one before it and the even key just made.
NORVELANTA_AES_TARGET __m128i oddRoundKey(__m128i previous, __m128i even) {
    // AES-256's odd keys substitute without rotating and add no round constant. Word 2 of an
    // assist made with constant 0 is exactly that, and 0xaa copies it into all four words.
    const __m128i assist = _mm_shuffle_epi32(_mm_aeskeygenassist_si128(even, 0), 0xaa);
    previous = _mm_xor_si128(previous, _mm_slli_si128(previous, 4));
    previous = _mm_xor_si128(previous, _mm_slli_si128(previous, 8));
    return _mm_xor_si128(previous, assist);
}

NORVELANTA_AES_TARGET void expandKey(const unsigned char *key, unsigned char *roundKeys) {
    // Fifteen round keys for AES-256's fourteen rounds. The first two are the 32 key bytes
    // themselves.
    __m128i keys[15];
    keys[0] = _mm_loadu_si128(reinterpret_cast<const __m128i *>(key));
    keys[1] = _mm_loadu_si128(reinterpret_cast<const __m128i *>(key + 16));
    // The round constants must be immediates.
#define NORVELANTA_EXPAND(i, rcon)                                                                                     \
    keys[i] = evenRoundKey(keys[(i)-2], _mm_aeskeygenassist_si128(keys[(i)-1], rcon));                                 \
    keys[(i) + 1] = oddRoundKey(keys[(i)-1], keys[i]);
    // Each step adds an even and an odd key, which gives keys 2 to 13. Key 14 needs only the even
    // half, so it is made after these steps.
    NORVELANTA_EXPAND(2, 0x01)
    NORVELANTA_EXPAND(4, 0x02)
    NORVELANTA_EXPAND(6, 0x04)
    NORVELANTA_EXPAND(8, 0x08)
    NORVELANTA_EXPAND(10, 0x10)
    NORVELANTA_EXPAND(12, 0x20)
#undef NORVELANTA_EXPAND
    keys[14] = evenRoundKey(keys[12], _mm_aeskeygenassist_si128(keys[13], 0x40));
    for (int i = 0; i < 15; ++i)
        _mm_storeu_si128(reinterpret_cast<__m128i *>(roundKeys + 16 * i), keys[i]);
    // Overwrites the stack copies of the round keys once they have been stored.
    const __m128i zero = _mm_setzero_si128();
    for (__m128i &k : keys)
        k = zero;
}

// XORs `chunks` chunks of keystream (32 blocks each) into `input`, from
// the counter (`high`, `low`), which it moves on.
NORVELANTA_VAES_TARGET void xorChunks(const unsigned char *roundKeys, uint64_t &high, uint64_t &low,
                                      const unsigned char *input, unsigned char *output, size_t chunks) {
    __m512i keys[15];
    // In all four lanes. (The masked form: GCC 12 takes the plain one's
    // undefined start for an uninitialised variable.)
    for (int i = 0; i < 15; ++i)
        keys[i] = _mm512_maskz_broadcast_i32x4(0xffff,
                                               _mm_loadu_si128(reinterpret_cast<const __m128i *>(roundKeys + 16 * i)));
    // Each 128-bit lane holds a counter as a little-endian number (low half
    // first); reversing its bytes gives the big-endian block.
    const __m512i reverse =
        _mm512_set_epi64(0x0001020304050607LL, 0x08090a0b0c0d0e0fLL, 0x0001020304050607LL, 0x08090a0b0c0d0e0fLL,
                         0x0001020304050607LL, 0x08090a0b0c0d0e0fLL, 0x0001020304050607LL, 0x08090a0b0c0d0e0fLL);
    // Each register holds four consecutive counters, so each step moves every lane's low half on
    // by four. The 64-bit add never carries into the high half.
    const __m512i four = _mm512_set_epi64(0, 4, 0, 4, 0, 4, 0, 4);
    // Eight registers hold the 32 blocks of a chunk, which matches the unroll counts below.
    constexpr int kRegisters = int(VectorAesCtr::chunkBlocks / 4);
    for (size_t chunk = 0; chunk < chunks; ++chunk) {
        __m512i blocks[kRegisters];
        // The vector add cannot carry, so the fast path needs the whole chunk to stay below the
        // wrap. Example with 32 blocks: low = UINT64_MAX - 32 passes, while low = UINT64_MAX - 28,
        // as in the self-test, takes the slow path.
        if (low <= UINT64_MAX - VectorAesCtr::chunkBlocks) {
            const auto h = static_cast<long long>(high);
            // From the lowest lane up the lanes are low, low + 1, low + 2 and low + 3, each beside
            // the same high half, because _mm512_set_epi64 takes its arguments from the top lane
            // down.
            __m512i counter = _mm512_set_epi64(h, static_cast<long long>(low + 3), h, static_cast<long long>(low + 2),
                                               h, static_cast<long long>(low + 1), h, static_cast<long long>(low));
#pragma GCC unroll 8
            for (int i = 0; i < kRegisters; ++i) {
                blocks[i] = _mm512_shuffle_epi8(counter, reverse);
                counter = _mm512_add_epi64(counter, four);
            }
        } else {
            // The low half carries into the high one within this chunk.
            alignas(64) unsigned char counters[VectorAesCtr::chunkSize];
            // Builds each counter with 128-bit arithmetic so that the carry into the high half is
            // right, then loads the counters as blocks.
            const u128 first = (u128(high) << 64) | low;
            for (size_t i = 0; i < VectorAesCtr::chunkBlocks; ++i)
                storeBigEndian(first + i, counters + VectorAesCtr::blockSize * i);
            for (int i = 0; i < kRegisters; ++i)
                blocks[i] = _mm512_load_si512(counters + 64 * i);
        }
        // The counter moves on by the whole chunk on either path. Past the all-ones value, the
        // unsigned 128-bit sum wraps back to zero.
        const u128 next = ((u128(high) << 64) | low) + VectorAesCtr::chunkBlocks;
        high = uint64_t(next >> 64);
        low = uint64_t(next);

#pragma GCC unroll 8
        // The first key XOR, followed by 13 full rounds and a last one, makes AES-256's 14 rounds.
        for (int i = 0; i < kRegisters; ++i)
            blocks[i] = _mm512_xor_si512(blocks[i], keys[0]);
#pragma GCC unroll 13
        for (int round = 1; round < 14; ++round) {
#pragma GCC unroll 8
            for (int i = 0; i < kRegisters; ++i)
                blocks[i] = _mm512_aesenc_epi128(blocks[i], keys[round]);
        }
#pragma GCC unroll 8
        for (int i = 0; i < kRegisters; ++i) {
            // Each output byte is the input byte XOR the keystream, so the same call encrypts and
            // decrypts. The input may be the output, as process() uses it for the tail.
            const __m512i keystream = _mm512_aesenclast_epi128(blocks[i], keys[14]);
            const __m512i data = _mm512_loadu_si512(input + 64 * i);
            _mm512_storeu_si512(output + 64 * i, _mm512_xor_si512(data, keystream));
        }
        input += VectorAesCtr::chunkSize;
        output += VectorAesCtr::chunkSize;
    }
}

// The vector keystream against OpenSSL's for a counter whose low half
// carries, in pieces that use the kept keystream, whole chunks and a tail.
bool agreesWithOpenSsl() {
    unsigned char key[VectorAesCtr::keySize];
    unsigned char counter[VectorAesCtr::blockSize];
    for (size_t i = 0; i < sizeof key; ++i)
        key[i] = static_cast<unsigned char>(i * 7 + 1);
    for (size_t i = 0; i < sizeof counter; ++i)
        counter[i] = i < 8 ? static_cast<unsigned char>(0xa0 + i) : 0xff;
    counter[15] = 0xe3;
    // Three whole chunks plus 37 bytes, so the length is a multiple of neither a chunk nor a
    // block.
    constexpr size_t kLength = 3 * VectorAesCtr::chunkSize + 37;
    unsigned char plain[kLength];
    for (size_t i = 0; i < kLength; ++i)
        plain[i] = static_cast<unsigned char>(i * 13);

    unsigned char expected[kLength];
    const CryptoLibrary &crypto = CryptoLibrary::get();
    EVP_CIPHER_CTX *ctx = crypto.EVP_CIPHER_CTX_new();
    int written = 0;
    // Any failure to get OpenSSL's result counts as disagreement, which leaves the vector path
    // off.
    const bool made =
        ctx != nullptr && crypto.EVP_EncryptInit_ex(ctx, crypto.EVP_aes_256_ctr(), nullptr, key, counter) == 1 &&
        crypto.EVP_EncryptUpdate(ctx, expected, &written, plain, int(kLength)) == 1 && written == int(kLength);
    crypto.EVP_CIPHER_CTX_free(ctx);
    if (!made) return false;

    unsigned char got[kLength];
    VectorAesCtr cipher(key, counter);
    // With nothing kept at the start, the first 5 bytes make a tail chunk. The second piece uses
    // that chunk's other bytes, then one whole chunk and a 16-byte tail. The third uses the rest
    // of that tail chunk and ends in a 37-byte tail.
    const size_t pieces[] = {5, VectorAesCtr::chunkSize * 2 + 11, kLength - 5 - (VectorAesCtr::chunkSize * 2 + 11)};
    size_t at = 0;
    for (const size_t piece : pieces) {
        cipher.process(plain + at, piece, got + at);
        at += piece;
    }
    return std::memcmp(got, expected, kLength) == 0;
}

#endif

} // namespace

bool VectorAesCtr::processorHasIt() {
#if NORVELANTA_VECTOR_AES
    // Fills in the data that __builtin_cpu_supports reads, which is needed when this may run
    // before static constructors.
    __builtin_cpu_init();
    // The compiler's checks include the system saving the 512-bit registers.
    return __builtin_cpu_supports("aes") && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("vaes");
#else
    return false;
#endif
}

bool VectorAesCtr::available() {
#if NORVELANTA_VECTOR_AES
    // Computed once on first use and cached for the run. The self-test runs only when the
    // processor check passes.
    static const bool available = processorHasIt() && agreesWithOpenSsl();
    return available;
#else
    return false;
#endif
}

// The counter block is a 128-bit big-endian number: bytes 0 to 7 are the high half and bytes 8 to
// 15 the low half.
VectorAesCtr::VectorAesCtr(const unsigned char *key, const unsigned char *counterBlock)
    : m_high(loadBigEndian(counterBlock)), m_low(loadBigEndian(counterBlock + 8)) {
#if NORVELANTA_VECTOR_AES
    expandKey(key, m_roundKeys);
#else
    (void)key;
#endif
}

VectorAesCtr::~VectorAesCtr() {
    const CryptoLibrary &crypto = CryptoLibrary::get();
    // Wipes the key material, that is, the expanded key and the kept keystream.
    crypto.OPENSSL_cleanse(m_roundKeys, sizeof m_roundKeys);
    crypto.OPENSSL_cleanse(m_keystream, sizeof m_keystream);
}

void VectorAesCtr::process(const unsigned char *input, size_t length, unsigned char *output) {
#if NORVELANTA_VECTOR_AES
    // What is left of the keystream made for an earlier tail.
    while (length > 0 && m_used < chunkSize) {
        *output++ = *input++ ^ m_keystream[m_used++];
        --length;
    }
    // Whole chunks go straight through the vector loop. Example with 512-byte chunks and nothing
    // kept: 1000 bytes give one chunk here and a 488-byte tail below, which keeps 24 bytes of
    // keystream for the next call.
    const size_t chunks = length / chunkSize;
    if (chunks > 0) {
        xorChunks(m_roundKeys, m_high, m_low, input, output, chunks);
        input += chunks * chunkSize;
        output += chunks * chunkSize;
        length -= chunks * chunkSize;
    }
    if (length == 0) return;
    // A tail: one more chunk of keystream, the rest kept for the next call.
    std::memset(m_keystream, 0, chunkSize);
    xorChunks(m_roundKeys, m_high, m_low, m_keystream, m_keystream, 1);
    // m_used counts the kept bytes already used. It reaches chunkSize once all are gone, which is
    // what the first loop checks.
    m_used = 0;
    while (length > 0) {
        *output++ = *input++ ^ m_keystream[m_used++];
        --length;
    }
#else
    (void)input;
    (void)length;
    (void)output;
#endif
}
