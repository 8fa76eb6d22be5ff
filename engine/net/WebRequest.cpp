/*
 * Hands GET and POST calls to the current world's web client, and reads or cancels the state that
 * the returned handle shares with it. A handle without a state reads as not done, with an empty
 * response and address, and its Cancel does nothing.
 */
#include "engine/net/WebRequest.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/WebClient.h"
#include "engine/net/WebRequestState.h"

namespace engine {

const char* WebErrorName(WebError error) {
    switch (error) {
    case WebError::None:
        return "none";
    case WebError::BadAddress:
        return "bad address";
    case WebError::Connection:
        return "connection";
    case WebError::Timeout:
        return "timeout";
    case WebError::TooLarge:
        return "too large";
    case WebError::HttpStatus:
        return "HTTP status";
    case WebError::FileError:
        return "file error";
    case WebError::Cancelled:
        return "cancelled";
    }
    // Reached only by a value outside the enum.
    return "?";
}

WebRequest WebRequest::Get(std::string url, WebRequestOptions options, Callback onComplete) {
    return World::Current().Service<WebClient>().Start(std::move(url), std::move(options),
                                                       std::move(onComplete));
}

WebRequest WebRequest::Post(std::string url, std::string body, std::string contentType,
                            WebRequestOptions options, Callback onComplete) {
    return World::Current().Service<WebClient>().Start(std::move(url), std::move(options),
                                                       std::move(onComplete), "POST", std::move(body),
                                                       std::move(contentType));
}

bool WebRequest::IsDone() const {
    return state != nullptr && state->done;
}

const WebResponse& WebRequest::Response() const {
    // Returned by reference, so it needs static storage. Its error is None, which is why
    // Succeeded() tests IsDone() first.
    static const WebResponse EMPTY;
    return state != nullptr && state->done ? state->response : EMPTY;
}

const std::string& WebRequest::Url() const {
    static const std::string NONE;
    return state != nullptr ? state->url : NONE;
}

void WebRequest::Cancel() {
    if (state == nullptr || state->done) {
        return;
    }
    state->onComplete = nullptr;
    // From here on WebClient::Deliver drops an answer that is already queued.
    state->done = true;
    state->response = WebResponse{WebError::Cancelled, 0, {}, "cancelled"};
    state->cancelled = true;
    // The wake comes after `cancelled` is set, so the woken network thread can see the flag. The
    // client is null once it has shut down.
    if (state->client != nullptr) {
        state->client->Wake();
    }
}

} // namespace engine
