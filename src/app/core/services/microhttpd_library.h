#pragma once

#include <sys/types.h>

#include <cstdarg>
#include <cstdint>

#include <microhttpd.h>

// The functions of libmicrohttpd the stream server uses, taken from the
// library on the first use of any (see SystemLibrary): starting the app
// maps neither it nor GnuTLS, which it links.
struct MicrohttpdLibrary {
    decltype(&::MHD_start_daemon) MHD_start_daemon = nullptr;
    decltype(&::MHD_stop_daemon) MHD_stop_daemon = nullptr;
    decltype(&::MHD_get_daemon_info) MHD_get_daemon_info = nullptr;
    decltype(&::MHD_get_connection_info) MHD_get_connection_info = nullptr;
    decltype(&::MHD_set_connection_option) MHD_set_connection_option = nullptr;
    decltype(&::MHD_get_connection_values_n) MHD_get_connection_values_n = nullptr;
    decltype(&::MHD_lookup_connection_value_n) MHD_lookup_connection_value_n = nullptr;
    decltype(&::MHD_create_response_from_buffer) MHD_create_response_from_buffer = nullptr;
    decltype(&::MHD_create_response_from_callback) MHD_create_response_from_callback = nullptr;
    decltype(&::MHD_add_response_header) MHD_add_response_header = nullptr;
    decltype(&::MHD_queue_response) MHD_queue_response = nullptr;
    decltype(&::MHD_destroy_response) MHD_destroy_response = nullptr;

    // Opens libmicrohttpd on the first call, from any thread. Throws
    // std::runtime_error when it or one of the functions is missing (and
    // tries again on the next call).
    static const MicrohttpdLibrary &get();
};
