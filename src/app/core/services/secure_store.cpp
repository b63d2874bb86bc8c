/*
 * Converts the message to std::string for std::runtime_error's what().
 */
#include "core/services/secure_store.h"

SecureStoreError::SecureStoreError(const QString &message)
    : std::runtime_error(message.toStdString())
{
}
