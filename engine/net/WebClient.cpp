/*
 * Keeps the list of a world's requests and settles each of them once. Start records a request,
 * then launches its transfer or posts a refusal; Post carries an answer to the main thread, where
 * Deliver stores it and runs the callback. The `done` flag in the shared state decides between
 * delivery, cancellation and shutdown: once it is set, later answers are dropped. Tick clears
 * settled requests out at the end of the frame.
 */
#include "engine/net/WebClient.h"

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/net/FileUrl.h"
#include "engine/net/WebOutcome.h"
#include "engine/net/WebRequestState.h"

#include <algorithm>

namespace engine {

// Settled requests stay in the list until Tick erases them, so the list's size would count too
// many.
size_t WebClient::PendingCount() const {
    return static_cast<size_t>(
        std::count_if(pending.begin(), pending.end(), [](const auto& state) { return !state->done; }));
}

WebRequest WebClient::Start(std::string url, WebRequestOptions options, WebRequest::Callback onComplete) {
    return Start(std::move(url), std::move(options), std::move(onComplete), "GET");
}

WebRequest WebClient::Start(std::string url, WebRequestOptions options, WebRequest::Callback onComplete,
                            std::string method, std::string body, std::string contentType) {
    auto state = std::make_shared<WebRequestState>();
    state->url = std::move(url);
    state->method = std::move(method);
    state->body = std::move(body);
    state->contentType = std::move(contentType);
    state->timeoutSeconds = options.timeoutSeconds;
    state->maxBytes = options.maxBytes;
    state->owner = options.owner;
    // The handle reads false both when no owner was given and when the owner has died; this flag
    // tells the two apart.
    state->hasOwner = static_cast<bool>(options.owner);
    state->onComplete = std::move(onComplete);
    state->client = this;
    pending.push_back(state);

    bool post = state->method == "POST";
    bool web = WebOutcome::IsWebUrl(state->url);
    // A POST to a file address is refused here as well: `post` is true and `web` is false.
    if ((!web && !FileUrl::IsFileUrl(state->url)) || (post && !web)) {
        // Still delivered like any completion, at the start of the next frame.
        Post(state, WebOutcome::Failed(WebError::BadAddress,
                                       post ? "only http and https addresses take a POST"
                                            : "only http, https and file addresses can be fetched"));
    } else {
        Launch(state);
    }
    return WebRequest(state);
}

void WebClient::Post(const std::shared_ptr<WebRequestState>& state, WebResponse response) {
    mainThread.Post(
        [state, response = std::move(response)]() mutable { Deliver(state, std::move(response)); });
}

void WebClient::Deliver(const std::shared_ptr<WebRequestState>& state, WebResponse response) {
    if (state->done) {
        return; // cancelled while the answer was on its way, or the client went away
    }
    if (state->hasOwner && !state->owner) {
        WebOutcome::Cancel(*state, "its owner was destroyed");
        return;
    }
    state->response = std::move(response);
    state->done = true;
    // Moved out so that the callback's captures are freed on return even while a handle keeps the
    // state. `done` is already set, so a Cancel from inside the callback does nothing.
    auto callback = std::move(state->onComplete);
    state->onComplete = nullptr;
    if (!callback) {
        return;
    }
    try {
        callback(state->response);
    } catch (const std::exception& e) {
        Log::Error("Failed to complete web request '" + state->url + "': " + e.what() + ".");
    } catch (...) {
        Log::Error("Failed to complete web request '" + state->url + "': unknown exception.");
    }
}

void WebClient::Tick(FramePhase phase) {
    if (phase != FramePhase::EndOfFrame) {
        return;
    }
    bool cancelled = false;
    for (auto& state : pending) {
        if (!state->done && state->hasOwner && !state->owner) {
            WebOutcome::Cancel(*state, "its owner was destroyed");
            cancelled = true;
        }
    }
    std::erase_if(pending, [](const auto& state) { return state->done; });
    Sweep(cancelled);
}

void WebClient::CancelPending() {
    for (auto& state : pending) {
        if (!state->done) {
            WebOutcome::Cancel(*state, "the world was shut down");
        }
        // A handle may outlive the client; with this cleared, its Cancel no longer calls Wake.
        state->client = nullptr;
    }
}

} // namespace engine
