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
    // Waits up to `seconds` for an event (input, a window change, a Wake) and returns whether one is pending,
    // without taking it: the app sleeps through still frames here. The default cannot tell and answers "an
    // event" at once, so a backend without it draws every frame as before (the browser's, for now).
    virtual bool WaitForEvents(double seconds) { return true; }
    // Ends a WaitForEvents early; safe from any thread (work posted to the main thread).
    virtual void Wake() {}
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
