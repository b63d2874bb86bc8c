#pragma once

#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

#include "generated/intl/message_lookup.h"

// The registry of the catalogues built into the app: "en" and "ar".
namespace intl {

// "en_us" and "en-US" -> "en_US"; other names unchanged.
QString canonicalizedLocale(QStringView name);

// The first of the name, its canonical form and its language part (lower
// case) that passes `exists`; nothing when none does.
std::optional<QString> verifiedLocale(QStringView name, const std::function<bool(const QString &)> &exists);

// "ar" and "en" exactly; anything else has no catalogue.
const MessageLookup *findExact(QStringView localeName);
bool messagesExistFor(QStringView localeName);
const MessageLookup *findGeneratedMessagesFor(QStringView localeName);

// True when a catalogue serves the name. Nothing is loaded from outside, so
// this finishes at once; the catalogue itself is built on first use.
bool initializeMessages(QStringView localeName);

} // namespace intl
