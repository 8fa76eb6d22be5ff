#include "engine/app/App.h"

#include "engine/app/FrameRecorder.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/diagnostics/CrashLog.h"
#include "engine/diagnostics/ProcessStats.h"
#include "engine/io/Paths.h"
#include "engine/platform/PlatformFactory.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace engine {
namespace {
App* currentApp = nullptr;
}

App::App(AppOptions opts, WarmUp warmUp) : options(std::move(opts)) {
    boot.begin = ProcessStats::SinceInitMs();
    ProcessStats::KeepLargeBlocksApart(); // before the warm-up's decodes and the driver's first buffers
    world = std::make_unique<World>();    // first: the folders, the screen and the input are the world's
    Paths::Configure(options.dataDir, options.assetsDir);
    Log::SetDebug(!options.Extra("log-debug").empty());
    Log::SetFile(Paths::DataDir() / "logs" / "brello.log");
    CrashLog::Open(Paths::DataDir() / "logs" / CrashLog::FILE_NAME);
    CrashLog::InstallHandlers();
    if (options.seed) {
        Random::Seed(*options.seed);
    }
    if (warmUp) {
        auto run = [this, warmUp = std::move(warmUp), assets = Paths::AssetsDir()] {
            warmUpCommit = warmUp(assets);
        };
        try {
            warmUpThread = std::thread(run);
        } catch (const std::system_error&) {
            run(); // no threads here (the web build): the same work, before the window
        }
    }
    platform = CreatePlatform(options);
    boot.platform = ProcessStats::SinceInitMs();
    // Only a free-running window sleeps: a fixed frame time, a frame count or frame dumps mean someone
    // counts frames.
    sleepWhenStill = !platform->IsHeadless() && options.fixedFrameTime <= 0.0 && options.frames < 0 &&
                     options.screenshotDir.empty() && options.Extra("always-draw").empty();
    world->MainThread().SetWake([target = platform.get()] { target->Wake(); });
    if (std::string stalls = options.Extra("report-stalls"); !stalls.empty()) {
        double ms = std::atof(stalls.c_str());
        if (ms > 0.0) {
            world->Service<FrameRecorder>().ReportStalls(ms);
        } else {
            Log::Warning("Ignoring --report-stalls '" + stalls + "': not a positive number of milliseconds.");
        }
    }
    currentApp = this;
    boot.world = boot.setup = ProcessStats::SinceInitMs();
}

App::~App() {
    FinishWarmUp(false);
    world.reset();
    platform.reset();
    if (currentApp == this) {
        currentApp = nullptr;
    }
}

void App::FinishWarmUp(bool commit) {
    if (warmUpThread.joinable()) {
        double before = ProcessStats::SinceInitMs();
        warmUpThread.join();
        boot.warmUpWait = ProcessStats::SinceInitMs() - before;
    }
    WarmUpCommit handOver = std::move(warmUpCommit);
    warmUpCommit = nullptr;
    if (commit && handOver) {
        handOver(*world);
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
    // Time slept through still frames is not this frame's time: the clock skips it, the frame gets the rest.
    double slept = std::min(sleptSinceFrame, measured);
    sleptSinceFrame = 0.0;
    lastSlept = slept;
    if (slept > 0.0) {
        world->GetClock().Skip(slept);
    }
    auto stepStart = std::chrono::steady_clock::now();
    world->Step(options.fixedFrameTime > 0.0 ? options.fixedFrameTime
                                             : platform->FrameDelta(measured - slept));
    lastStepSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - stepStart).count();
    if (framesRun == 0) {
        boot.step = ProcessStats::SinceInitMs();
    }
    if (renderer) {
        renderer();
    }
    if (framesRun == 0) {
        boot.drawn = ProcessStats::SinceInitMs();
    }
    platform->Present();
    if (framesRun == 0) {
        double shown = ProcessStats::SinceInitMs();
        double total = ProcessStats::SinceStartMs();
        char text[320];
        std::snprintf(
            text, sizeof(text),
            "First frame %.0f ms after the process started: loading %.0f ms, window %.0f ms, world "
            "%.0f ms, boot %.0f ms (%.0f ms waiting for the warm-up), first step %.0f ms, first draw "
            "%.0f ms, present %.0f ms.",
            total >= 0.0 ? total : shown, total >= 0.0 ? total - shown : 0.0, boot.platform - boot.begin,
            boot.world - boot.platform, boot.setup - boot.world, boot.warmUpWait, boot.step - boot.setup,
            boot.drawn - boot.step, shown - boot.drawn);
        Log::Info(text);
        // The sound device after the first frame: SDL_mixer and its decoders are opened with it, and nothing
        // plays before (the splash's first frame is silent). Headless runs keep the recording backend.
        if (!platform->IsHeadless()) {
            world->Service<AudioSystem>().Open();
        }
    }
    world->TickServices(FramePhase::EndOfFrame);
    ++framesRun;
    if (&world->ActiveScene() != shownScene) {
        shownScene = &world->ActiveScene();
        sceneFrames = 0;
    }
    // After a new scene's first frame (its build and uploads) and once its routines have loaded the rest.
    if (++sceneFrames == 1 || sceneFrames == 30) {
        ProcessStats::ReturnFreeMemory();
    }

    int target = world->GetClock().TargetFrameRate();
    double budget = target > 0 ? 1.0 / target : 0.0;
    if (sleepWhenStill) {
        bool explain = !options.Extra("explain-frames").empty();
        FrameDemand demand = world->DemandFrames(explain);
        if (explain && demand.Reason() != lastDemand) {
            lastDemand = demand.Reason();
            Log::Info("Frames: " + (lastDemand.empty() ? std::string("nothing moves") : lastDemand) + ".");
        }
        // Never sooner than the frame rate allows; NEVER stays infinite.
        wakeAt = now + std::max(demand.Wait(), budget);
        stillUntilWake = !demand.Moving();
    }
    bool stillAhead = sleepWhenStill && wakeAt > now + budget;
    if (!platform->IsHeadless() && budget > 0.0 && !stillAhead) { // a still wait sleeps on events instead
        double spent = platform->NowSeconds() - now;
        if (spent < budget) {
            platform->Sleep(budget - spent);
        }
    }
    waitedUntil = platform->NowSeconds();
}

bool App::LimitReached() const {
    return (options.frames >= 0 && framesRun >= options.frames) ||
           (options.seconds >= 0.0 && world->GetClock().RealTime() + sleptSinceFrame >= options.seconds);
}

bool App::WaitForNextFrame() {
    if (!sleepWhenStill || framesRun == 0) {
        return false;
    }
    double now = platform->NowSeconds();
    double until = wakeAt;
    if (options.seconds >= 0.0) {
        until = std::min(until, now + options.seconds - world->GetClock().RealTime() - sleptSinceFrame);
    }
    if (now >= until) {
        return false;
    }
    // In slices of a second at most, so that the --seconds limit and a clock that jumps stay in view.
    bool event = platform->WaitForEvents(std::min(until - now, 1.0));
    // Slept since the last frame or wait ended: the browser does not wait here but calls again at its next
    // animation frame, and the time between is what it slept.
    double end = platform->NowSeconds();
    if (stillUntilWake) { // ambient motion's waits are frame time: its clips go on meanwhile
        double slept = std::max(0.0, end - std::min(now, waitedUntil));
        sleptSinceFrame += slept;
        secondsSlept += slept;
    }
    waitedUntil = end;
    ++stillWaits;
    return !event;
}

int App::Run(const std::function<void(World&)>& setup) {
    FinishWarmUp(true); // what the first build reads is decoded by now, and in the world's cache
    Log::Info(std::string("Starting ") + (platform->IsHeadless() ? "headless" : "in a window") +
              ", data folder '" + Paths::DataDir().string() + "'.");
    {
        World::BuildScope scope(*world);
        setup(*world);
    }
    boot.setup = ProcessStats::SinceInitMs();
    lastTime = platform->NowSeconds();
    // The platform runs the loop: here on the desktop, from the browser's animation frames on the web.
    platform->RunLoop([this] {
        if (!quitRequested && !LimitReached()) {
            if (!WaitForNextFrame()) {
                RunFrame();
            }
            return true;
        }
        world->BroadcastQuit();
        world->TickServices(FramePhase::EndOfFrame);
        std::string still;
        if (stillWaits > 0) {
            char text[64];
            std::snprintf(text, sizeof(text), " (%.1f s asleep on a still screen)", secondsSlept);
            still = text;
        }
        Log::Info("Stopped after " + std::to_string(framesRun) + " frames" + still + ".");
        return false;
    });
    return 0;
}

} // namespace engine
