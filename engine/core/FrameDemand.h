// When the next frame is needed. The app asks the world after every frame (World::DemandFrames): the scene
// switch, main-thread work, routines, scheduled calls, timed destruction, every component with a frame hook
// and every service add what they wait for, and the app sleeps on input events until the earliest of them
// when nothing needs the very next frame (a still screen draws nothing). Input always wakes the loop.
//
// Deadlines come in game time (frozen while the time scale is 0, slower or faster with it) or real time;
// Wait() answers in real seconds from now. The first reason that asked for the earliest frame is kept, for
// the log and for tests.
//
// Ambient motion (a looping idle clip, waves on a menu's sea) moves for ever without being anything the
// player acts on: it asks for frames at AMBIENT_FRAME_RATE only, and time goes on as usual between them
// (Moving()), where a still wait lets the clock skip what it slept through. Once AMBIENT_REST_SECONDS have
// passed with ambient motion alone and no input, ambient motion comes to rest (World::AmbientResting): a
// looping clip finishes its lap and holds there, and the screen draws nothing until a touch or something
// else moving wakes it.
#pragma once

#include <limits>
#include <string>
#include <string_view>

namespace engine {

class FrameDemand {
public:
    static constexpr double NEVER = std::numeric_limits<double>::infinity();
    static constexpr double AMBIENT_FRAME_RATE = 30.0;
    static constexpr double AMBIENT_REST_SECONDS = 20.0;

    // `explain`: every source is asked and Reason() names all that need the next frame (for the log),
    // rather than stopping at the first.
    FrameDemand(double gameTime, double realTime, float timeScale, bool explain = false)
        : gameTime(gameTime), realTime(realTime), timeScale(timeScale), explain(explain) {}

    // Something moves: the next frame is needed at once.
    void Now(std::string_view why) { After(0.0, why); }
    // Real seconds from now.
    void After(double seconds, std::string_view why);
    // A moment of game or real time (a wait, a scheduled call); one in the past means now.
    void AtGameTime(double due, std::string_view why);
    void AtRealTime(double due, std::string_view why);
    // Motion that goes on for ever and only needs to look smooth: frames at AMBIENT_FRAME_RATE.
    void Ambient(std::string_view why);

    // Real seconds until a frame is needed: 0 for the next frame, NEVER when only input can change anything.
    double Wait() const { return wait; }
    bool NeedsNextFrame() const { return wait <= 0.0; }
    // Something moves until the next frame (ambient motion): the time until then is frame time, not sleep.
    bool Moving() const { return moving; }
    // Something other than ambient motion needs the next frame.
    bool Urgent() const { return urgent; }
    bool Explaining() const { return explain; }
    // Nothing more can change the answer: sources may stop asking.
    bool Settled() const { return wait <= 0.0 && !explain; }
    const std::string& Reason() const { return reason; }

    double GameTime() const { return gameTime; }
    double RealTime() const { return realTime; }

private:
    double gameTime;
    double realTime;
    float timeScale;
    bool explain;
    double wait = NEVER;
    bool moving = false;
    bool urgent = false;
    std::string reason;
};

} // namespace engine
