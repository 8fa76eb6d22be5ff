// What the app loop needs of the machine it runs on: events, a clock, presenting a frame. The headless
// backend (tests, CI, the demo) and the SDL backend (window, GL, audio) implement it; an Android backend
// would be one more.
#pragma once

#include <functional>

namespace engine {

class Platform {
public:
    virtual ~Platform() = default;
    virtual bool IsHeadless() const = 0;
    // Reads pending events; false once the user asked to quit.
    virtual bool PollEvents() = 0;
    // Seconds since some fixed point, for frame times.
    virtual double NowSeconds() = 0;
    // Shows the frame that was just drawn.
    virtual void Present() {}
    virtual void Sleep(double seconds) = 0;
    // Real frame time to feed the world: measured for a window, fixed for headless runs.
    virtual double FrameDelta(double measured) { return measured; }
    // Calls `frame` until it returns false. A browser runs it from its own animation loop instead and never
    // returns here (engine/platform/web).
    virtual void RunLoop(std::function<bool()> frame) {
        while (frame()) {
        }
    }
};

} // namespace engine
