// The app: picks the platform (window or headless), owns the world and runs the frame loop until the player
// quits or the --frames / --seconds limit is reached. Per frame: events, World::Step, render, present, the
// end-of-frame services (settings flush), then frame pacing in a window. See docs/ARCHITECTURE.md.
//
// A still screen draws nothing: after each frame the app asks the world when the next one is needed
// (World::DemandFrames) and, when that is later than the next frame, sleeps on the platform's events until
// then; input wakes it at once and is handled in the very next frame. The time slept passes on the clock
// (Clock::Skip) without being any frame's frame time. Only a window sleeps, and not with a fixed frame time,
// --frames, --screenshot-dir or --always-draw: tests, headless runs and frame dumps see every frame.
//
// The start: making the window and its GL context is the longest wait before the first frame (the driver's
// libraries load, the context is made). Work that needs neither, such as decoding pictures the first frames
// draw, can run beside it: the warm-up given to the constructor runs on a thread of its own from just before
// the window is made, and Run joins it before the world's first build. It gets the assets folder (it must not
// ask the world for anything) and may only fill thread-safe caches.
#pragma once

#include "engine/core/AppOptions.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace engine {

class App {
public:
    // Work done beside the window's making, handed the assets folder (it must not ask the world). What it
    // returns runs on the main thread with the world before the first build: a worker hands its results
    // over there (Resources::Keep), as it must not write into the world.
    using WarmUpCommit = std::function<void(World&)>;
    using WarmUp = std::function<WarmUpCommit(const std::filesystem::path& assetsDir)>;
    explicit App(AppOptions options, WarmUp warmUp = {});
    ~App();

    static App* Current();
    const AppOptions& Options() const { return options; }
    World& GetWorld() { return *world; }
    Platform& GetPlatform() { return *platform; }

    // Draws one frame after the world stepped; set by the renderer when a window exists.
    void SetFrameRenderer(std::function<void()> render) { renderer = std::move(render); }
    // Runs `setup` inside a build scope, then frames until quit. Returns the process exit code.
    int Run(const std::function<void(World&)>& setup);
    // One frame, for tests that drive the app by hand.
    void RunFrame();
    void RequestQuit() { quitRequested = true; }
    long long FramesRun() const { return framesRun; }
    // Whether the loop may sleep through still frames (see above).
    bool SleepsWhenStill() const { return sleepWhenStill; }
    // Loop turns that drew nothing because nothing (or only ambient motion) moved, and the seconds slept
    // while nothing moved.
    long long StillWaits() const { return stillWaits; }
    double SecondsSlept() const { return secondsSlept; }
    // What the last frame's clock skipped of a still sleep before it (0 when it did not sleep).
    double LastSleptSeconds() const { return lastSlept; }
    // The CPU (wall) time of the last frame's World::Step, for benchmarks.
    double LastStepSeconds() const { return lastStepSeconds; }

private:
    // Sleeps until the next frame is due or an event comes; false when a frame should run now.
    bool WaitForNextFrame();
    bool LimitReached() const;
    // Waits for the warm-up; runs its hand-over only when `commit` (an app that never ran drops it).
    void FinishWarmUp(bool commit);

    AppOptions options;
    std::unique_ptr<Platform> platform;
    std::unique_ptr<World> world;
    std::function<void()> renderer;
    std::thread warmUpThread;
    WarmUpCommit warmUpCommit; // written by the warm-up thread, read after joining it
    double lastTime = 0.0;
    long long framesRun = 0;
    double lastStepSeconds = 0.0;
    bool quitRequested = false;
    bool sleepWhenStill = false;
    double wakeAt = 0.0;          // platform seconds when the next frame is due
    double sleptSinceFrame = 0.0; // seconds slept since the last frame began
    double waitedUntil = 0.0;     // platform seconds when the last frame or still wait ended
    bool stillUntilWake = false;  // nothing moves until wakeAt (else only ambient motion, at its own rate)
    long long stillWaits = 0;
    double secondsSlept = 0.0;
    double lastSlept = 0.0;
    // The scene drawn last and how many frames it has been drawn: its first frames upload what it loaded,
    // and the buffers that held it go back to the system then (ProcessStats::ReturnFreeMemory).
    const void* shownScene = nullptr;
    long long sceneFrames = 0;
    std::string lastDemand; // for the log: what kept (or stopped keeping) the frames coming
    // Where the start went, for the first frame's log line (ms since the engine's static initialisation).
    struct BootMarks {
        double begin = 0.0, platform = 0.0, world = 0.0, setup = 0.0, step = 0.0, drawn = 0.0;
        double warmUpWait = 0.0; // how long Run waited for the warm-up after the window was made
    } boot;
};

} // namespace engine
