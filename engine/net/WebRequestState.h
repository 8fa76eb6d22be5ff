// The shared state behind a WebRequest handle, between the main thread (which starts, cancels and completes
// requests) and the web client's network thread (which runs the transfer). Fields are split by owner: the
// network thread reads only the part fixed before the request was queued and the `cancelled` flag.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/net/WebResponse.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>

namespace engine {

class WebClient;

struct WebRequestState {
    // Fixed before the request is queued; read by both threads.
    std::string url;
    std::string method = "GET"; // or "POST", with the body and content type below
    std::string body;
    std::string contentType;
    double timeoutSeconds = 0.0;
    size_t maxBytes = 0;
    std::atomic<bool> cancelled{false};

    // Main thread only.
    Handle<Component> owner;
    bool hasOwner = false;
    std::function<void(const WebResponse&)> onComplete;
    WebClient* client = nullptr; // cleared when the client goes away
    bool done = false;
    WebResponse response;
};

} // namespace engine
