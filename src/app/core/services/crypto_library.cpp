/*
 * Resolves the libcrypto symbols once, through a SystemLibrary built on first use, into a
 * function-local static table.
 */
#include "core/services/crypto_library.h"

#include "core/modules/system_library.h"

const CryptoLibrary &CryptoLibrary::get() {
    // C++ magic statics make this initialisation thread-safe. If the lambda throws, the table
    // stays uninitialised and the next get() runs it again.
    static const CryptoLibrary functions = [] {
        // This static is reached only inside the lambda, so the library is opened on the first
        // get() and not when the program starts.
        static SystemLibrary library(QStringLiteral(NORVELANTA_LIBCRYPTO_FILE),
                                     QStringLiteral("lessons cannot be downloaded or played offline"));
        CryptoLibrary f;
        // Each lookup is typed by the header's declaration, so a mismatched signature fails to
        // compile instead of failing when called.
        f.RAND_bytes = library.function<decltype(::RAND_bytes)>("RAND_bytes");
        f.CRYPTO_memcmp = library.function<decltype(::CRYPTO_memcmp)>("CRYPTO_memcmp");
        f.OPENSSL_cleanse = library.function<decltype(::OPENSSL_cleanse)>("OPENSSL_cleanse");
        f.HMAC = library.function<decltype(::HMAC)>("HMAC");
        f.EVP_sha256 = library.function<decltype(::EVP_sha256)>("EVP_sha256");
        f.EVP_aes_256_ctr = library.function<decltype(::EVP_aes_256_ctr)>("EVP_aes_256_ctr");
        f.EVP_CIPHER_CTX_new = library.function<decltype(::EVP_CIPHER_CTX_new)>("EVP_CIPHER_CTX_new");
        f.EVP_CIPHER_CTX_free = library.function<decltype(::EVP_CIPHER_CTX_free)>("EVP_CIPHER_CTX_free");
        f.EVP_EncryptInit_ex = library.function<decltype(::EVP_EncryptInit_ex)>("EVP_EncryptInit_ex");
        f.EVP_EncryptUpdate = library.function<decltype(::EVP_EncryptUpdate)>("EVP_EncryptUpdate");
        return f;
    }();
    return functions;
}
