// The app: picks the platform (window or headless), owns the world and runs the frame loop until the player
// quits or the --frames / --seconds limit is reached. Per frame: events, World::Step, render, present, the
// end-of-frame services (settings flush), then frame pacing in a window. See docs/ARCHITECTURE.md.
#pragma once

#include "engine/app/AppOptions.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"

#include <functional>
#include <memory>

namespace engine {

class App {
public:
    explicit App(AppOptions options);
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
    // The CPU (wall) time of the last frame's World::Step, for benchmarks.
    double LastStepSeconds() const { return lastStepSeconds; }

private:
    AppOptions options;
    std::unique_ptr<Platform> platform;
    std::unique_ptr<World> world;
    std::function<void()> renderer;
    double lastTime = 0.0;
    long long framesRun = 0;
    double lastStepSeconds = 0.0;
    bool quitRequested = false;
};

} // namespace engine
