// The desktop's half of WebClient (engine/net/WebClient.h): a network thread running libcurl's multi
// interface for http/https and plain reads for file://, each completion posted to the main-thread queue.
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/World.h"
#include "engine/net/FileUrl.h"
#include "engine/net/WebClient.h"
#include "engine/net/WebOutcome.h"
#include "engine/net/WebRequestState.h"

#include <algorithm>
#include <cstdio>
#include <curl/curl.h>
#include <limits>
#include <mutex>

namespace engine {
namespace {

constexpr long MAX_REDIRECTS = 5;
constexpr int POLL_MILLISECONDS =
    1000; // an upper bound: curl wakes sooner for its own timers, Wake() at once

struct Transfer {
    std::shared_ptr<WebRequestState> state;
    CURL* easy = nullptr;
    std::string body;
    bool tooLarge = false;
    curl_slist* headers = nullptr; // freed after the easy handle
    char errorBuffer[CURL_ERROR_SIZE] = {};

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() { curl_slist_free_all(headers); }
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    size_t bytes = size * count;
    if (bytes > transfer->state->maxBytes - transfer->body.size()) {
        transfer->tooLarge = true;
        return 0; // fails the transfer with CURLE_WRITE_ERROR
    }
    transfer->body.append(data, bytes);
    return bytes;
}

WebResponse Finish(Transfer& transfer, CURLcode result) {
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    const WebRequestState& state = *transfer.state;
    auto withStatus = [status](WebResponse response) {
        response.status = status;
        return response;
    };
    std::string detail = transfer.errorBuffer[0] != '\0' ? transfer.errorBuffer : curl_easy_strerror(result);
    WebResponse response;
    response.status = status;
    switch (result) {
    case CURLE_OK:
        response.body = std::move(transfer.body);
        if (status < 200 || status > 299) {
            response.error = WebError::HttpStatus;
            response.errorText = "HTTP status " + std::to_string(status);
        }
        return response;
    case CURLE_OPERATION_TIMEDOUT:
        return withStatus(WebOutcome::TimedOut(state.timeoutSeconds));
    case CURLE_FILESIZE_EXCEEDED:
        return withStatus(WebOutcome::TooLarge(state.maxBytes));
    case CURLE_WRITE_ERROR:
        return withStatus(transfer.tooLarge ? WebOutcome::TooLarge(state.maxBytes)
                                            : WebOutcome::Failed(WebError::Connection, detail));
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        response.error = WebError::BadAddress;
        response.errorText = detail;
        return response;
    default:
        response.error = WebError::Connection;
        response.errorText = detail;
        return response;
    }
}

CURL* MakeEasy(Transfer& transfer) {
    CURL* easy = curl_easy_init();
    if (easy == nullptr) {
        return nullptr;
    }
    const WebRequestState& state = *transfer.state;
    long timeout = static_cast<long>(std::clamp(state.timeoutSeconds * 1000.0, 1.0, 1e9));
    curl_off_t limit = state.maxBytes > static_cast<size_t>(std::numeric_limits<curl_off_t>::max())
                           ? std::numeric_limits<curl_off_t>::max()
                           : static_cast<curl_off_t>(state.maxBytes);
    curl_easy_setopt(easy, CURLOPT_URL, state.url.c_str());
    // Only web protocols, also after a redirect: a server must not make us read local files or other schemes.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    if (state.method == "POST") {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, state.body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(state.body.size()));
        std::string type =
            "Content-Type: " + (state.contentType.empty() ? "application/octet-stream" : state.contentType);
        transfer.headers = curl_slist_append(transfer.headers, type.c_str());
        transfer.headers = curl_slist_append(transfer.headers, "Expect:"); // no 100-continue round trip
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headers);
        // A redirect would re-send as a GET and report success without the body having arrived anywhere.
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    }
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, MAX_REDIRECTS);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeout);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeout);
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, limit);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "brello/0.1");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorBuffer);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
    return easy;
}

} // namespace

struct WebClient::Network {
    std::mutex mutex;
    std::vector<std::shared_ptr<WebRequestState>> incoming;
    bool stopping = false;
    CURLM* multi = nullptr;
};

WebClient::WebClient() : mainThread(World::Current().MainThread()), network(std::make_unique<Network>()) {
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    network->multi = curl_multi_init();
    thread = std::thread([this] { Run(); });
}

WebClient::~WebClient() {
    {
        std::lock_guard lock(network->mutex);
        network->stopping = true;
    }
    Wake();
    thread.join();
    curl_multi_cleanup(network->multi);
    CancelPending();
}

void WebClient::Wake() {
    curl_multi_wakeup(network->multi);
}

void WebClient::Launch(const std::shared_ptr<WebRequestState>& state) {
    {
        std::lock_guard lock(network->mutex);
        network->incoming.push_back(state);
    }
    Wake();
}

void WebClient::Sweep(bool cancelled) {
    if (cancelled) {
        Wake(); // the network thread drops their transfers now
    }
}

void WebClient::Run() {
    CURLM* multi = network->multi;
    std::vector<std::unique_ptr<Transfer>> active;
    auto drop = [multi](Transfer& transfer) {
        curl_multi_remove_handle(multi, transfer.easy);
        curl_easy_cleanup(transfer.easy);
    };

    for (;;) {
        std::vector<std::shared_ptr<WebRequestState>> fresh;
        {
            std::lock_guard lock(network->mutex);
            if (network->stopping) {
                break;
            }
            fresh.swap(network->incoming);
        }
        for (auto& state : fresh) {
            if (state->cancelled) {
                continue;
            }
            if (FileUrl::IsFileUrl(state->url)) {
                Post(state, FileUrl::Fetch(state->url, state->maxBytes));
                continue;
            }
            auto transfer = std::make_unique<Transfer>();
            transfer->state = state;
            transfer->easy = MakeEasy(*transfer);
            if (transfer->easy == nullptr || curl_multi_add_handle(multi, transfer->easy) != CURLM_OK) {
                if (transfer->easy != nullptr) {
                    curl_easy_cleanup(transfer->easy);
                }
                Post(state, WebOutcome::Failed(WebError::Connection, "could not start the transfer"));
                continue;
            }
            active.push_back(std::move(transfer));
        }
        std::erase_if(active, [&](const std::unique_ptr<Transfer>& transfer) {
            if (!transfer->state->cancelled) {
                return false;
            }
            drop(*transfer);
            return true;
        });

        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            auto it = std::find_if(active.begin(), active.end(), [&](const auto& transfer) {
                return transfer->easy == message->easy_handle;
            });
            if (it == active.end()) {
                continue;
            }
            CURLcode result = message->data.result; // read before the handle is removed
            Post((*it)->state, Finish(**it, result));
            drop(**it);
            active.erase(it);
        }
        curl_multi_poll(multi, nullptr, 0, POLL_MILLISECONDS, nullptr);
    }
    for (auto& transfer : active) {
        drop(*transfer);
    }
}

} // namespace engine
