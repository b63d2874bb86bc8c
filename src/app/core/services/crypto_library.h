#pragma once

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

// The functions of libcrypto the app uses, taken from the library on the
// first use of any (see SystemLibrary): starting the app does not map it.
struct CryptoLibrary {
    decltype(&::RAND_bytes) RAND_bytes = nullptr;
    decltype(&::CRYPTO_memcmp) CRYPTO_memcmp = nullptr;
    decltype(&::OPENSSL_cleanse) OPENSSL_cleanse = nullptr;
    decltype(&::HMAC) HMAC = nullptr;
    decltype(&::EVP_sha256) EVP_sha256 = nullptr;
    decltype(&::EVP_aes_256_ctr) EVP_aes_256_ctr = nullptr;
    decltype(&::EVP_CIPHER_CTX_new) EVP_CIPHER_CTX_new = nullptr;
    decltype(&::EVP_CIPHER_CTX_free) EVP_CIPHER_CTX_free = nullptr;
    decltype(&::EVP_EncryptInit_ex) EVP_EncryptInit_ex = nullptr;
    decltype(&::EVP_EncryptUpdate) EVP_EncryptUpdate = nullptr;

    // Opens libcrypto on the first call, from any thread. Throws
    // SystemLibraryError when it or one of the functions is missing (and
    // tries again on the next call).
    static const CryptoLibrary &get();
};
