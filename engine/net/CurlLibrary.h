// libcurl, opened on the desktop by the web client's network thread at its first http or https transfer
// (engine/core/SharedLibrary): libcurl and the TLS, compression and name libraries it needs are not mapped
// at start, and a run that fetches only file:// addresses never maps them. The functions the client calls
// are bound once; curl's global set-up runs right after.
#pragma once

#include "engine/core/SharedLibrary.h"

#include <curl/curl.h>

namespace engine {

struct CurlApi {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&curl_multi_wakeup) multi_wakeup = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_multi_poll) multi_poll = nullptr;
};

class CurlLibrary {
public:
    // The library (tests point it at a missing file to see the client do without).
    static SharedLibrary& Library();
    // Opens and binds libcurl on the first call; nullptr (logged once) when it is missing or lacks a
    // function. Thread-safe.
    static const CurlApi* Get();
};

} // namespace engine
