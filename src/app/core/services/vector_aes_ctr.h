#pragma once

#include <cstddef>
#include <cstdint>

// AES-256 in counter mode on the processor's vector AES instructions (VAES on
// 512-bit registers), 32 blocks at a time: about four times the speed of
// OpenSSL's counter mode, which uses one block per instruction. The counter
// is KeystreamCipher's: the whole 16-byte block one big-endian number that
// goes up by one per block and wraps at 2^128. Only KeystreamCipher uses it,
// and only where available() says so.
class VectorAesCtr {
public:
    static constexpr size_t keySize = 32;
    static constexpr size_t blockSize = 16;

    // True when this processor and system run the instructions.
    static bool processorHasIt();
    // True when processorHasIt() and the keystream equals OpenSSL's for a
    // known case (checked once a run).
    static bool available();

    // Keystream block 0 comes from `counterBlock`. Call only when available().
    VectorAesCtr(const unsigned char *key, const unsigned char *counterBlock);
    // Wipes the round keys and the unused keystream.
    ~VectorAesCtr();
    VectorAesCtr(const VectorAesCtr &) = delete;
    VectorAesCtr &operator=(const VectorAesCtr &) = delete;

    // XORs the next `length` bytes of keystream into `input`; `output` may
    // be `input` itself.
    void process(const unsigned char *input, size_t length, unsigned char *output);

    static constexpr size_t chunkBlocks = 32;
    static constexpr size_t chunkSize = chunkBlocks * blockSize;

private:
    alignas(64) unsigned char m_roundKeys[15 * blockSize];
    alignas(64) unsigned char m_keystream[chunkSize];
    size_t m_used = chunkSize; // bytes of m_keystream already used
    // The counter of the next block to make, as two halves.
    uint64_t m_high = 0;
    uint64_t m_low = 0;
};
