// What a peer of the single-instance socket sends, as the running instance
// reads it: a message it takes must read back the same once written again.
#include <cstdlib>

#include "host/hand_over_message.h"

using host::HandOverMessage::Reading;

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const Reading reading = host::HandOverMessage::read(bytes);
    if (reading.status != Reading::Status::Complete) return 0;
    const Reading again = host::HandOverMessage::read(host::HandOverMessage::encode(reading.arguments));
    if (again.status != Reading::Status::Complete || again.arguments != reading.arguments) std::abort();
    return 0;
}
