#pragma once

#include <functional>

#include "state/providers.h"

// Throws SystemLibraryError when libcrypto, which every stored lesson
// needs, cannot be opened with the functions the app takes from it. A
// download and the playing of a stored lesson ask first, so that the
// learner is told that, not that a transfer failed or a file is damaged.
using CryptoLibraryCheck = std::function<void()>;

extern const state::Provider<CryptoLibraryCheck> cryptoLibraryCheckProvider;
