// The web build's WebClient: the browser's fetch (emscripten_fetch, into memory) in place of libcurl and the
// network thread. The browser runs every transfer itself and calls back on the main thread between frames;
// completions still go through the world's main-thread queue, so they arrive at the start of a frame as on
// the desktop. The browser follows redirects itself and never to a local file; file:// addresses read the
// page's own file system (the packed assets, the data folder).
#include "engine/net/WebClient.h"

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/World.h"
#include "engine/net/FileUrl.h"
#include "engine/net/WebRequestState.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>
#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace {

struct Transfer {
    std::shared_ptr<WebRequestState> state;
    std::function<void(WebResponse)> post; // to the main-thread queue, delivered at the start of a frame
    emscripten_fetch_t* fetch = nullptr;
    double startedMs = 0.0;
    bool tooLarge = false;
    bool finished = false; // the callbacks ran, or the client closed it: later callbacks do nothing
    std::vector<std::string> headerText; // a POST's Content-Type, alive while the fetch runs
    std::vector<const char*> headers;
};

bool IsWebUrl(std::string_view url) {
    auto lower = [](std::string_view text) {
        std::string out(text);
        std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
        return out;
    };
    std::string head = lower(url.substr(0, 8));
    return (head.rfind("http://", 0) == 0 && url.size() > 7) ||
           (head.rfind("https://", 0) == 0 && url.size() > 8);
}

WebResponse Failed(WebError error, std::string text) {
    WebResponse response;
    response.error = error;
    response.errorText = std::move(text);
    return response;
}

void MarkCancelled(WebRequestState& state, std::string reason) {
    state.onComplete = nullptr;
    state.done = true;
    state.response = Failed(WebError::Cancelled, std::move(reason));
    state.cancelled = true;
}

std::string TooLargeText(size_t maxBytes) {
    return "the body is larger than the limit of " + std::to_string(maxBytes) + " bytes";
}

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

} // namespace

struct WebClient::Network {
    std::vector<Transfer*> active; // owned here until their fetch is closed
};

namespace {

WebResponse Finish(Transfer& transfer, bool success) {
    const emscripten_fetch_t& fetch = *transfer.fetch;
    const WebRequestState& state = *transfer.state;
    WebResponse response;
    response.status = fetch.status;
    if (transfer.tooLarge || fetch.numBytes > state.maxBytes) {
        return Failed(WebError::TooLarge, TooLargeText(state.maxBytes));
    }
    if (fetch.status == 0) {
        // No answer: the browser reports a timeout, a refused connection or a blocked address all alike.
        double elapsed = (emscripten_get_now() - transfer.startedMs) / 1000.0;
        if (elapsed >= state.timeoutSeconds) {
            return Failed(WebError::Timeout, "timed out after " + Seconds(state.timeoutSeconds) + " s");
        }
        return Failed(WebError::Connection, "the browser could not fetch it");
    }
    response.body.assign(fetch.data, static_cast<size_t>(fetch.numBytes));
    if (!success || fetch.status < 200 || fetch.status > 299) {
        response.error = WebError::HttpStatus;
        response.errorText = "HTTP status " + std::to_string(fetch.status);
    }
    return response;
}

void OnDone(emscripten_fetch_t* fetch, bool success) {
    auto* transfer = static_cast<Transfer*>(fetch->userData);
    if (transfer == nullptr || transfer->finished) {
        return;
    }
    transfer->finished = true;
    if (!transfer->state->cancelled) {
        transfer->post(Finish(*transfer, success));
    }
}

void OnSuccess(emscripten_fetch_t* fetch) {
    OnDone(fetch, true);
}
void OnError(emscripten_fetch_t* fetch) {
    OnDone(fetch, false);
}

// Stops a download as soon as it passes the request's limit, announced or not.
void OnProgress(emscripten_fetch_t* fetch) {
    auto* transfer = static_cast<Transfer*>(fetch->userData);
    if (transfer == nullptr || transfer->finished) {
        return;
    }
    size_t limit = transfer->state->maxBytes;
    if (fetch->totalBytes > limit || fetch->dataOffset + fetch->numBytes > limit) {
        transfer->tooLarge = true;
        transfer->finished = true;
        transfer->post(Failed(WebError::TooLarge, TooLargeText(limit)));
    }
}

} // namespace

WebClient::WebClient() : mainThread(World::Current().MainThread()), network(std::make_unique<Network>()) {}

WebClient::~WebClient() {
    for (Transfer* transfer : network->active) {
        transfer->finished = true;
        emscripten_fetch_close(transfer->fetch);
        delete transfer;
    }
    network->active.clear();
    for (auto& state : pending) {
        if (!state->done) {
            MarkCancelled(*state, "the world was shut down");
        }
        state->client = nullptr;
    }
}

// Closes the fetches that are over: answered (their data was copied out) or cancelled.
void WebClient::Wake() {
    std::erase_if(network->active, [](Transfer* transfer) {
        if (!transfer->finished && !transfer->state->cancelled) {
            return false;
        }
        transfer->finished = true;
        emscripten_fetch_close(transfer->fetch);
        delete transfer;
        return true;
    });
}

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
    state->hasOwner = static_cast<bool>(options.owner);
    state->onComplete = std::move(onComplete);
    state->client = this;
    pending.push_back(state);

    auto post = [this, state](WebResponse response) {
        mainThread.Post([state, response = std::move(response)]() mutable {
            if (state->client != nullptr) {
                Deliver(state, std::move(response));
            }
        });
    };
    bool isPost = state->method == "POST";
    if (FileUrl::IsFileUrl(state->url) && !isPost) {
        post(FileUrl::Fetch(state->url, state->maxBytes));
        return WebRequest(state);
    }
    if (!IsWebUrl(state->url)) {
        post(Failed(WebError::BadAddress, isPost ? "only http and https addresses take a POST"
                                                 : "only http, https and file addresses can be fetched"));
        return WebRequest(state);
    }
    auto* transfer = new Transfer();
    transfer->state = state;
    transfer->post = post;
    transfer->startedMs = emscripten_get_now();
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    if (isPost) {
        // The browser follows a POST's redirect itself (a 307/308 keeps the body, others turn it into a GET);
        // the desktop refuses them. The servers the game posts to answer directly.
        std::strcpy(attr.requestMethod, "POST");
        transfer->headerText = {"Content-Type",
                                state->contentType.empty() ? "application/octet-stream" : state->contentType};
        transfer->headers = {transfer->headerText[0].c_str(), transfer->headerText[1].c_str(), nullptr};
        attr.requestHeaders = transfer->headers.data();
        attr.requestData = state->body.data();
        attr.requestDataSize = state->body.size();
    } else {
        std::strcpy(attr.requestMethod, "GET");
    }
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(std::clamp(state->timeoutSeconds * 1000.0, 1.0, 4e9));
    attr.onsuccess = &OnSuccess;
    attr.onerror = &OnError;
    attr.onprogress = &OnProgress;
    attr.userData = transfer;
    transfer->fetch = emscripten_fetch(&attr, state->url.c_str());
    if (transfer->fetch == nullptr) {
        delete transfer;
        post(Failed(WebError::Connection, "could not start the transfer"));
        return WebRequest(state);
    }
    network->active.push_back(transfer);
    return WebRequest(state);
}

void WebClient::Deliver(const std::shared_ptr<WebRequestState>& state, WebResponse response) {
    if (state->done) {
        return; // cancelled while the answer was on its way
    }
    if (state->hasOwner && !state->owner) {
        MarkCancelled(*state, "its owner was destroyed");
        return;
    }
    state->response = std::move(response);
    state->done = true;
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
    for (auto& state : pending) {
        if (!state->done && state->hasOwner && !state->owner) {
            MarkCancelled(*state, "its owner was destroyed");
        }
    }
    std::erase_if(pending, [](const auto& state) { return state->done; });
    Wake();
}

void WebClient::Run() {}

} // namespace engine
