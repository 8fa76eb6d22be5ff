#include "engine/app/App.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/diagnostics/CrashLog.h"
#include "engine/diagnostics/FrameRecorder.h"
#include "engine/io/Paths.h"
#include "engine/platform/PlatformFactory.h"

#include <chrono>
#include <cstdlib>
#include <string>

namespace engine {
namespace {
App* currentApp = nullptr;
}

App::App(AppOptions opts) : options(std::move(opts)) {
    world = std::make_unique<World>(); // first: the folders, the screen and the input are the world's
    Paths::Configure(options.dataDir, options.assetsDir);
    Log::SetFile(Paths::DataDir() / "logs" / "brello.log");
    CrashLog::Open(Paths::DataDir() / "logs" / CrashLog::FILE_NAME);
    CrashLog::InstallHandlers();
    if (options.seed) {
        Random::Seed(*options.seed);
    }
    platform = CreatePlatform(options);
    if (std::string stalls = options.Extra("report-stalls"); !stalls.empty()) {
        double ms = std::atof(stalls.c_str());
        if (ms > 0.0) {
            world->Service<FrameRecorder>().ReportStalls(ms);
        } else {
            Log::Warning("Ignoring --report-stalls '" + stalls + "': not a positive number of milliseconds.");
        }
    }
    if (!platform->IsHeadless()) {
        world->Service<AudioSystem>().Open(); // headless runs keep the recording backend: no device, no sound
    }
    currentApp = this;
}

App::~App() {
    world.reset();
    platform.reset();
    if (currentApp == this) {
        currentApp = nullptr;
    }
}

App* App::Current() {
    return currentApp;
}

void App::RunFrame() {
    if (!platform->PollEvents()) {
        quitRequested = true;
        return;
    }
    double now = platform->NowSeconds();
    double measured = framesRun == 0 ? 0.0 : now - lastTime;
    lastTime = now;
    auto stepStart = std::chrono::steady_clock::now();
    world->Step(options.fixedFrameTime > 0.0 ? options.fixedFrameTime : platform->FrameDelta(measured));
    lastStepSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - stepStart).count();
    if (renderer) {
        renderer();
    }
    platform->Present();
    world->TickServices(FramePhase::EndOfFrame);
    ++framesRun;

    int target = world->GetClock().TargetFrameRate();
    if (!platform->IsHeadless() && target > 0) {
        double spent = platform->NowSeconds() - now;
        double budget = 1.0 / target;
        if (spent < budget) {
            platform->Sleep(budget - spent);
        }
    }
}

int App::Run(const std::function<void(World&)>& setup) {
    Log::Info(std::string("Starting ") + (platform->IsHeadless() ? "headless" : "in a window") +
              ", data folder '" + Paths::DataDir().string() + "'.");
    {
        World::BuildScope scope(*world);
        setup(*world);
    }
    lastTime = platform->NowSeconds();
    // The platform runs the loop: here on the desktop, from the browser's animation frames on the web.
    platform->RunLoop([this] {
        bool limitReached = (options.frames >= 0 && framesRun >= options.frames) ||
                            (options.seconds >= 0.0 && world->GetClock().RealTime() >= options.seconds);
        if (!quitRequested && !limitReached) {
            RunFrame();
            return true;
        }
        world->BroadcastQuit();
        world->TickServices(FramePhase::EndOfFrame);
        Log::Info("Stopped after " + std::to_string(framesRun) + " frames.");
        return false;
    });
    return 0;
}

} // namespace engine
