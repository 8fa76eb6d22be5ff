// The answers every web client gives alike, whatever runs the transfer (libcurl on the desktop's network
// thread, the browser's fetch on the web): which addresses go out over the network, the failed responses and
// their texts, and how a request is marked cancelled. Used by WebClient's shared half (WebClient.cpp) and its
// platform halves (CurlWebClient.cpp, engine/platform/web/FetchWebClient.cpp). Stateless; any thread.
#pragma once

#include "engine/net/WebResponse.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

struct WebRequestState;

class WebOutcome {
public:
    // "http://" or "https://" (any case) followed by something.
    static bool IsWebUrl(std::string_view url);
    static WebResponse Failed(WebError error, std::string text);
    static WebResponse TooLarge(size_t maxBytes);
    static WebResponse TimedOut(double timeoutSeconds);
    // Main thread: done, Cancelled with the reason, and the callback let go (with whatever it captured).
    static void Cancel(WebRequestState& state, std::string reason);
};

} // namespace engine
