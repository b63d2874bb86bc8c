/*
 * The check only calls CryptoLibrary::get() and discards the result. Any SystemLibraryError
 * reaches the caller, and a later call retries the load.
 */
#include "core/services/crypto_library_check.h"

#include "core/services/crypto_library.h"

const state::Provider<CryptoLibraryCheck> cryptoLibraryCheckProvider(
    [](state::Ref) { return CryptoLibraryCheck([] { (void)CryptoLibrary::get(); }); }, state::Disposal::KeepAlive);
