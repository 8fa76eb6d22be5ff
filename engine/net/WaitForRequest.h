// Lets a routine wait for a web request and take its response: `WebResponse r = co_await
// WaitForRequest{req};`. An empty request handle resumes at once with an empty response. The wait ends at the
// earliest in the frame the completion is delivered (routines run after the main-thread queue). It has a
// constructor on purpose: GCC 12 destroys the members of an aggregate awaiter twice.
#pragma once

#include "engine/core/Routine.h"
#include "engine/net/WebRequest.h"

namespace engine {

struct WaitForRequest {
    WebRequest request;

    WaitForRequest() = default;
    explicit WaitForRequest(WebRequest request) : request(std::move(request)) {}

    bool await_ready() const noexcept { return !request.Valid() || request.IsDone(); }
    void await_suspend(Routine::Handle h) const {
        h.promise().resumeWhen = [r = request] { return !r.Valid() || r.IsDone(); };
        h.promise().wakeGameTime = h.promise().wakeRealTime = -1.0;
    }
    // A copy: the response outlives any handle the routine let go of.
    WebResponse await_resume() const { return request.Valid() ? request.Response() : WebResponse{}; }
};

} // namespace engine
