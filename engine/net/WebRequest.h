// Web GET and POST requests. A request runs on the web client's network thread (libcurl for http/https, a
// plain file read for file:// addresses); its completion is delivered on the main thread at the start of a
// frame, never inside Get(). Every request has a timeout and a maximum body size; a larger body fails with
// WebError::TooLarge.
//
//   WebRequest::Get(url, WebRequestOptions().Timeout(5).Owner(this), [this](const WebResponse& r) { ... });
//   WebRequest request = WebRequest::Get(url, WebRequestOptions().Timeout(5).MaxBytes(1 << 20));
//   WebResponse response = co_await WaitForRequest{request};      // inside a routine
//
// A request with an owner is cancelled when the owner is destroyed: its callback never runs and its transfer
// is stopped. Cancel() does the same at once. A cancelled request reads as done with WebError::Cancelled.
// WebRequest is a cheap shared handle; the request keeps running when every handle is dropped (use an owner
// or Cancel() to stop it). Main thread only. Redirects are followed (at most 5), to http and https only.
//
//   WebRequest::Post(url, lines, "application/x-ndjson", WebRequestOptions().Timeout(10), callback);
//
// A POST goes to http/https only and follows no redirect (a redirect would turn it into a GET that "succeeds"
// without the body arriving): a 3xx answer fails with WebError::HttpStatus.
#pragma once

#include "engine/core/Handle.h"
#include "engine/net/WebResponse.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Component;
struct WebRequestState;

struct WebRequestOptions {
    double timeoutSeconds = 30.0;
    size_t maxBytes = 16 * 1024 * 1024;
    Handle<Component> owner; // empty: the request belongs to no one

    WebRequestOptions& Timeout(double seconds) {
        timeoutSeconds = seconds;
        return *this;
    }
    WebRequestOptions& MaxBytes(size_t bytes) {
        maxBytes = bytes;
        return *this;
    }
    WebRequestOptions& Owner(Handle<Component> component) {
        owner = std::move(component);
        return *this;
    }
};

class WebRequest {
public:
    using Callback = std::function<void(const WebResponse&)>;

    // Starts a GET in the current world; `onComplete` runs once on the main thread unless cancelled.
    static WebRequest Get(std::string url, WebRequestOptions options = {}, Callback onComplete = {});
    // Starts a POST of `body` with the Content-Type `contentType`; otherwise like Get.
    static WebRequest Post(std::string url, std::string body, std::string contentType,
                           WebRequestOptions options = {}, Callback onComplete = {});

    WebRequest() = default;
    explicit WebRequest(std::shared_ptr<WebRequestState> state) : state(std::move(state)) {}

    bool Valid() const { return state != nullptr; }
    // True once the completion was delivered, or the request was cancelled.
    bool IsDone() const;
    bool Succeeded() const { return IsDone() && Response().Succeeded(); }
    // The response once done; an empty response before.
    const WebResponse& Response() const;
    const std::string& Url() const;
    void Cancel();

private:
    std::shared_ptr<WebRequestState> state;
};

} // namespace engine
