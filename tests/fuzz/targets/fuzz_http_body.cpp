// An answer's body as the consumer decodes it, then as the readers of a
// success and of an error answer take it.
#include <string>

#include "core/api/error_response.h"
#include "core/api/response_body.h"
#include "core/models/json_read.h"
#include "core/models/message.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const nlohmann::ordered_json body = decodeResponseBody(QStringLiteral("application/json"), bytes);
    const nlohmann::ordered_json copy = body;  // as the failure path would, were it to copy
    (void)copy.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    try {
        (void)MessageResponse::fromJson(copy);
    } catch (const JsonReadError &) {
    }
    try {
        (void)ErrorResponse::fromJson(copy);
    } catch (const ErrorResponseReadError &) {
    }
    return 0;
}
