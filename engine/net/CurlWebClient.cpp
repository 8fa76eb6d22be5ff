// The desktop's half of WebClient (engine/net/WebClient.h): a network thread running libcurl's multi
// interface for http/https and plain reads for file://, each completion posted to the main-thread queue.
// libcurl is opened at the first http or https transfer (engine/net/CurlLibrary.h); until then the thread
// sleeps on a condition variable, and without libcurl those transfers fail with a connection error.
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/World.h"
#include "engine/net/CurlLibrary.h"
#include "engine/net/FileUrl.h"
#include "engine/net/WebClient.h"
#include "engine/net/WebOutcome.h"
#include "engine/net/WebRequestState.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <limits>
#include <mutex>

#ifndef BRELLO_CURL_LIBRARY
#define BRELLO_CURL_LIBRARY "libcurl.so.4"
#endif

namespace engine {
namespace {

// A long, because curl_easy_setopt is variadic and reads this option as a long; an int would not
// be converted.
constexpr long MAX_REDIRECTS = 5;
constexpr int POLL_MILLISECONDS =
    1000; // an upper bound: curl wakes sooner for its own timers, Wake() at once

// One http or https request in flight. curl keeps raw pointers to this object and its error
// buffer, so it cannot be copied, and Run() holds it by unique_ptr so that its address stays put
// while the list changes. The shared state keeps the address and the POST body alive for as long
// as curl may read them.
struct Transfer {
    const CurlApi* curl = nullptr;
    std::shared_ptr<WebRequestState> state;
    CURL* easy = nullptr;
    std::string body;
    bool tooLarge = false;
    curl_slist* headers = nullptr; // freed after the easy handle
    char errorBuffer[CURL_ERROR_SIZE] = {};

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    // Frees only the header list. The easy handle must already have been cleaned up by Run(),
    // since curl uses the list until then.
    ~Transfer() {
        if (headers != nullptr) {
            curl->slist_free_all(headers);
        }
    }
};

// curl calls this from multi_perform with each piece of the body. The body never grows past
// maxBytes, so the subtraction cannot wrap, while adding the sizes first could. With a limit of
// 100 and 90 bytes held, a piece of 16 is more than the 10 left and is refused whole.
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

// Turns curl's result into the response to post. It must run before the easy handle is cleaned up,
// because the status is read from it. The body is handed over only on CURLE_OK, so a transfer that
// broke off delivers no partial data, while a 404 page keeps its body along with the error.
WebResponse Finish(Transfer& transfer, CURLcode result) {
    const CurlApi& curl = *transfer.curl;
    long status = 0;
    curl.easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    const WebRequestState& state = *transfer.state;
    auto withStatus = [status](WebResponse response) {
        response.status = status;
        return response;
    };
    // The error buffer holds the more specific message when curl wrote one; otherwise the general
    // text for the code is used.
    std::string detail = transfer.errorBuffer[0] != '\0' ? transfer.errorBuffer : curl.easy_strerror(result);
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
        // WriteBody() refusing data and other write failures share this code; `tooLarge` tells
        // them apart.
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

// Builds the handle for one request, or returns null when curl cannot make one. The caller owns
// the result and has to clean it up if it never reaches the multi handle.
CURL* MakeEasy(Transfer& transfer) {
    const CurlApi& curl = *transfer.curl;
    CURL* easy = curl.easy_init();
    if (easy == nullptr) {
        return nullptr;
    }
    const WebRequestState& state = *transfer.state;
    // Seconds to milliseconds: 2.5 becomes 2500. The lower bound matters because curl takes 0 as
    // no timeout, so a request with 0 seconds gets 1 ms. The upper bound fits a 32-bit long.
    long timeout = static_cast<long>(std::clamp(state.timeoutSeconds * 1000.0, 1.0, 1e9));
    // curl_off_t is signed, so a maxBytes above its maximum would turn negative in the cast; it is
    // capped instead.
    curl_off_t limit = state.maxBytes > static_cast<size_t>(std::numeric_limits<curl_off_t>::max())
                           ? std::numeric_limits<curl_off_t>::max()
                           : static_cast<curl_off_t>(state.maxBytes);
    curl.easy_setopt(easy, CURLOPT_URL, state.url.c_str());
    // Only web protocols, also after a redirect: a server must not make us read local files or other schemes.
    curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    if (state.method == "POST") {
        curl.easy_setopt(easy, CURLOPT_POST, 1L);
        // curl does not copy these bytes, so they must stay unchanged in the state until the
        // transfer ends. The explicit size below lets a body contain zero bytes, where curl would
        // otherwise stop counting.
        curl.easy_setopt(easy, CURLOPT_POSTFIELDS, state.body.data());
        curl.easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(state.body.size()));
        std::string type =
            "Content-Type: " + (state.contentType.empty() ? "application/octet-stream" : state.contentType);
        // Replaces the form content type that curl would add to a POST by itself.
        transfer.headers = curl.slist_append(transfer.headers, type.c_str());
        transfer.headers = curl.slist_append(transfer.headers, "Expect:"); // no 100-continue round trip
        curl.easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headers);
        // A redirect would re-send as a GET and report success without the body having arrived anywhere.
        curl.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    } else {
        curl.easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        curl.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    }
    curl.easy_setopt(easy, CURLOPT_MAXREDIRS, MAX_REDIRECTS);
    // Keeps curl from using signals for timeouts; they act on the whole process, and this runs on
    // a secondary thread.
    curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // The total time includes connecting, so a slow connection may use up the whole allowance but
    // not extend it.
    curl.easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeout);
    curl.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeout);
    curl.easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, limit);
    curl.easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl.easy_setopt(easy, CURLOPT_USERAGENT, "brello/0.1");
    curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl.easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl.easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorBuffer);
    curl.easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
    return easy;
}

} // namespace

// What the main thread and the network thread share. The mutex guards the queue, both flags and
// the setting of the two curl pointers. Run() works with its own copies of those pointers; other
// code reads them under the mutex or after the thread has been joined.
struct WebClient::Network {
    std::mutex mutex;
    std::condition_variable wake; // the thread's sleep until libcurl is open
    std::vector<std::shared_ptr<WebRequestState>> incoming;
    bool stopping = false;
    // Remembers a Wake() that comes while the thread is busy, since a notification with nobody
    // waiting is lost.
    bool woken = false;
    const CurlApi* curl = nullptr; // set under the mutex when the first web transfer opens libcurl
    CURLM* multi = nullptr;
};

SharedLibrary& CurlLibrary::Library() {
    static SharedLibrary library(BRELLO_CURL_LIBRARY, "downloads (http and https)");
    return library;
}

// `bound` is set only after both the binding and the global set-up succeed, and the mutex keeps
// two callers from running that set-up together. Later calls return the same table.
const CurlApi* CurlLibrary::Get() {
    static std::mutex mutex;
    static CurlApi api;
    static bool bound = false;
    std::lock_guard lock(mutex);
    SharedLibrary& library = Library();
    if (!library.Open()) {
        return nullptr;
    }
    if (!bound) {
        bool ok = library.Bind(api.global_init, "curl_global_init") &&
                  library.Bind(api.easy_init, "curl_easy_init") &&
                  library.Bind(api.easy_setopt, "curl_easy_setopt") &&
                  library.Bind(api.easy_getinfo, "curl_easy_getinfo") &&
                  library.Bind(api.easy_strerror, "curl_easy_strerror") &&
                  library.Bind(api.easy_cleanup, "curl_easy_cleanup") &&
                  library.Bind(api.slist_append, "curl_slist_append") &&
                  library.Bind(api.slist_free_all, "curl_slist_free_all") &&
                  library.Bind(api.multi_init, "curl_multi_init") &&
                  library.Bind(api.multi_cleanup, "curl_multi_cleanup") &&
                  library.Bind(api.multi_wakeup, "curl_multi_wakeup") &&
                  library.Bind(api.multi_add_handle, "curl_multi_add_handle") &&
                  library.Bind(api.multi_remove_handle, "curl_multi_remove_handle") &&
                  library.Bind(api.multi_perform, "curl_multi_perform") &&
                  library.Bind(api.multi_info_read, "curl_multi_info_read") &&
                  library.Bind(api.multi_poll, "curl_multi_poll");
        if (!ok) {
            // curl_multi_wakeup, which Wake() needs, first appeared in 7.68.
            library.Fail(library.Error() + " (libcurl 7.68 or later is needed)");
            return nullptr;
        }
        if (api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            library.Fail("its global set-up failed");
            return nullptr;
        }
        bound = true;
    }
    return &api;
}

// The thread starts in the body, after the members set here exist, because Run() uses `network` at
// once.
WebClient::WebClient() : mainThread(World::Current().MainThread()), network(std::make_unique<Network>()) {
    thread = std::thread([this] { Run(); });
}

WebClient::~WebClient() {
    {
        // The lock has to be released before Wake(), which takes the same mutex.
        std::lock_guard lock(network->mutex);
        network->stopping = true;
    }
    Wake();
    thread.join();
    // Cleaned up only after the join: by then Run() has removed its easy handles, and nothing
    // polls the multi handle any more.
    if (network->multi != nullptr) {
        network->curl->multi_cleanup(network->multi);
    }
    CancelPending();
}

// Covers both ways the thread can sleep: in multi_poll once a multi handle exists, on the
// condition variable before that. multi_wakeup is made to be called from another thread, and if no
// poll is running it makes the next one return at once.
void WebClient::Wake() {
    std::lock_guard lock(network->mutex);
    if (network->multi != nullptr) {
        network->curl->multi_wakeup(network->multi);
    }
    network->woken = true;
    network->wake.notify_one();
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

// The network thread's loop: sleep, take the queued requests, start them, drop cancelled
// transfers, let curl work, then post what finished. The lock is held only while the queue is
// taken, not during file reads or transfers.
void WebClient::Run() {
    const CurlApi* curl = nullptr;
    CURLM* multi = nullptr;
    bool curlMissing = false; // the last attempt found no libcurl (its failure is remembered by the library)
    std::vector<std::unique_ptr<Transfer>> active;
    auto drop = [&](Transfer& transfer) {
        // The handle leaves the multi handle before it is destroyed, as curl requires. The
        // Transfer itself must still exist here.
        curl->multi_remove_handle(multi, transfer.easy);
        curl->easy_cleanup(transfer.easy);
    };
    // The first web transfer opens libcurl and makes the multi handle; false when there is no libcurl.
    auto ensureCurl = [&] {
        if (multi != nullptr) {
            return true;
        }
        const CurlApi* api = CurlLibrary::Get();
        // Separates a missing library from a multi handle that could not be made, so the posted
        // message gives the right reason.
        curlMissing = api == nullptr;
        CURLM* made = api != nullptr ? api->multi_init() : nullptr;
        if (made == nullptr) {
            return false;
        }
        // Taken only to publish the pointers: opening the library can be slow and must not block
        // Launch() or Wake() on the main thread.
        std::lock_guard lock(network->mutex);
        curl = network->curl = api;
        multi = network->multi = made;
        return true;
    };

    for (;;) {
        std::vector<std::shared_ptr<WebRequestState>> fresh;
        {
            std::unique_lock lock(network->mutex);
            if (multi == nullptr) { // nothing in flight: sleep until a request or the end comes
                network->wake.wait(lock, [&] { return network->woken || network->stopping; });
            }
            network->woken = false;
            // Checked before the queue is taken, so requests still waiting are not started once
            // the client is ending.
            if (network->stopping) {
                break;
            }
            fresh.swap(network->incoming);
        }
        for (auto& state : fresh) {
            if (state->cancelled) {
                continue;
            }
            // Read here on the network thread without curl, so a run with only file addresses
            // never gets to ensureCurl().
            if (FileUrl::IsFileUrl(state->url)) {
                Post(state, FileUrl::Fetch(state->url, state->maxBytes));
                continue;
            }
            if (!ensureCurl()) {
                Post(state, WebOutcome::Failed(WebError::Connection,
                                               curlMissing ? "libcurl is not available: " +
                                                                 CurlLibrary::Library().Error()
                                                           : std::string("could not start the transfer")));
                continue;
            }
            auto transfer = std::make_unique<Transfer>();
            transfer->curl = curl;
            transfer->state = state;
            transfer->easy = MakeEasy(*transfer);
            if (transfer->easy == nullptr || curl->multi_add_handle(multi, transfer->easy) != CURLM_OK) {
                if (transfer->easy != nullptr) {
                    // The handle goes now; the Transfer, with its headers, follows at the end of
                    // this pass, which keeps the order curl needs.
                    curl->easy_cleanup(transfer->easy);
                }
                Post(state, WebOutcome::Failed(WebError::Connection, "could not start the transfer"));
                continue;
            }
            active.push_back(std::move(transfer));
        }
        // Only file requests or failures so far: back to the sleep on the condition variable, as
        // there is nothing to poll.
        if (multi == nullptr) {
            continue;
        }
        std::erase_if(active, [&](const std::unique_ptr<Transfer>& transfer) {
            if (!transfer->state->cancelled) {
                return false;
            }
            // Must come before returning true, which destroys the Transfer that the handle points
            // to. No response is posted for a cancelled request.
            drop(*transfer);
            return true;
        });

        int running = 0;
        // Does what it can without waiting, calling WriteBody() on the way. Several transfers may
        // finish in one call, so the messages are read until none is left.
        curl->multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* message = curl->multi_info_read(multi, &left)) {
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
            // Last, because it destroys the Transfer that Finish() and drop() use.
            active.erase(it);
        }
        curl->multi_poll(multi, nullptr, 0, POLL_MILLISECONDS, nullptr);
    }
    // Transfers cut off by the end of the client are dropped without a response from this thread.
    for (auto& transfer : active) {
        drop(*transfer);
    }
}

} // namespace engine
