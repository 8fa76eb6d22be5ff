// The web client of one world: it runs every request of the world and posts each completion to the world's
// main-thread queue, so callbacks run at the start of a frame. The client is created on first use by
// WebRequest::Get (World::Service<WebClient>()); it cancels requests whose owner was destroyed at the end of
// each frame, and when the world goes it stops every transfer before the world's queue is gone.
// One class in three files: WebClient.cpp holds what every platform shares (starting, delivering,
// cancelling); the transfers are the platform's: CurlWebClient.cpp on the desktop (a network thread running
// libcurl's multi interface for http/https, plain reads for file://), engine/platform/web/FetchWebClient.cpp
// on the web (the browser's fetch, no thread). Main-thread API; the network thread only sees the queue below.
#pragma once

#include "engine/core/WorldService.h"
#include "engine/net/WebRequest.h"

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class MainThreadQueue;

class WebClient : public WorldService {
public:
    // Uses the current world's main-thread queue.
    WebClient();
    ~WebClient() override;

    WebRequest Start(std::string url, WebRequestOptions options, WebRequest::Callback onComplete);
    // `method` "GET" or "POST" (with `body` sent as `contentType`).
    WebRequest Start(std::string url, WebRequestOptions options, WebRequest::Callback onComplete,
                     std::string method, std::string body = "", std::string contentType = "");
    // Requests started and not yet done (delivered or cancelled).
    size_t PendingCount() const;

    void Tick(FramePhase phase) override;

    // Used by WebRequest: wake the network thread so it drops cancelled transfers now.
    void Wake();

private:
    struct Network;
    // The platform's half: hand a request with a valid address to the transfers, run them, sweep after a
    // frame's cancellations (`cancelled`: some were cancelled this frame).
    void Launch(const std::shared_ptr<WebRequestState>& state);
    void Run();
    void Sweep(bool cancelled);
    // Shared: queue a completion for the start of a frame (any thread); cancel what is left at shutdown.
    void Post(const std::shared_ptr<WebRequestState>& state, WebResponse response);
    void CancelPending();
    static void Deliver(const std::shared_ptr<WebRequestState>& state, WebResponse response);

    MainThreadQueue& mainThread;
    std::vector<std::shared_ptr<WebRequestState>> pending; // main thread only
    std::unique_ptr<Network> network;
    std::thread thread;
};

} // namespace engine
