/*
 * Resolves the libmicrohttpd entry points the stream server uses on the first call to get and
 * keeps them in one table. The library object is itself a function-local static, so the mapped
 * library stays open for as long as the cached pointers can be called.
 */
#include "core/services/microhttpd_library.h"

#include "core/modules/system_library.h"

const MicrohttpdLibrary &MicrohttpdLibrary::get() {
    // The language runs a local static's initialiser once even with concurrent callers. If the
    // lambda throws, the static stays uninitialised and the next call runs it again, which gives
    // the retry the header describes.
    static const MicrohttpdLibrary functions = [] {
        static SystemLibrary library(QStringLiteral(NORVELANTA_LIBMICROHTTPD_FILE));
        MicrohttpdLibrary f;
        // Each symbol is looked up by its exported name, and its pointer type comes from the
        // declaration in microhttpd.h. The first lookup that fails ends the lambda with its
        // exception, leaving the table unset.
        f.MHD_start_daemon = library.function<decltype(::MHD_start_daemon)>("MHD_start_daemon");
        f.MHD_stop_daemon = library.function<decltype(::MHD_stop_daemon)>("MHD_stop_daemon");
        f.MHD_get_daemon_info = library.function<decltype(::MHD_get_daemon_info)>("MHD_get_daemon_info");
        f.MHD_get_connection_info = library.function<decltype(::MHD_get_connection_info)>("MHD_get_connection_info");
        f.MHD_set_connection_option =
            library.function<decltype(::MHD_set_connection_option)>("MHD_set_connection_option");
        f.MHD_get_connection_values_n =
            library.function<decltype(::MHD_get_connection_values_n)>("MHD_get_connection_values_n");
        f.MHD_lookup_connection_value_n =
            library.function<decltype(::MHD_lookup_connection_value_n)>("MHD_lookup_connection_value_n");
        f.MHD_create_response_from_buffer =
            library.function<decltype(::MHD_create_response_from_buffer)>("MHD_create_response_from_buffer");
        f.MHD_create_response_from_callback =
            library.function<decltype(::MHD_create_response_from_callback)>("MHD_create_response_from_callback");
        f.MHD_add_response_header = library.function<decltype(::MHD_add_response_header)>("MHD_add_response_header");
        f.MHD_queue_response = library.function<decltype(::MHD_queue_response)>("MHD_queue_response");
        f.MHD_destroy_response = library.function<decltype(::MHD_destroy_response)>("MHD_destroy_response");
        return f;
    }();
    return functions;
}
