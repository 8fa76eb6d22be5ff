// The web build's half of WebClient (engine/net/WebClient.h; the shared half is engine/net/WebClient.cpp):
// the browser's fetch (emscripten_fetch, into memory) in place of libcurl and the network thread. The browser
// runs every transfer itself and calls back on the main thread between frames; completions still go through
// the world's main-thread queue, so they arrive at the start of a frame as on the desktop. The browser
// follows redirects itself and never to a local file; file:// addresses read the page's own file system (the
// packed assets, the data folder).
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/World.h"
#include "engine/net/FileUrl.h"
#include "engine/net/WebClient.h"
#include "engine/net/WebOutcome.h"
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
        return WebOutcome::TooLarge(state.maxBytes);
    }
    if (fetch.status == 0) {
        // No answer: the browser reports a timeout, a refused connection or a blocked address all alike.
        double elapsed = (emscripten_get_now() - transfer.startedMs) / 1000.0;
        if (elapsed >= state.timeoutSeconds) {
            return WebOutcome::TimedOut(state.timeoutSeconds);
        }
        return WebOutcome::Failed(WebError::Connection, "the browser could not fetch it");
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
        transfer->post(WebOutcome::TooLarge(limit));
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
    CancelPending();
}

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

void WebClient::Launch(const std::shared_ptr<WebRequestState>& state) {
    auto post = [this, state](WebResponse response) { Post(state, std::move(response)); };
    bool isPost = state->method == "POST";
    if (FileUrl::IsFileUrl(state->url)) {
        post(FileUrl::Fetch(state->url, state->maxBytes));
        return;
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
        post(WebOutcome::Failed(WebError::Connection, "could not start the transfer"));
        return;
    }
    network->active.push_back(transfer);
}

// Every frame: the fetches answered or cancelled since are closed.
void WebClient::Sweep(bool) {
    Wake();
}

void WebClient::Run() {}

} // namespace engine
