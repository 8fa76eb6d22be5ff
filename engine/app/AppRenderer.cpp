/*
 * Sets up drawing for an app and connects it to the frame loop. Install returns null when the app
 * is headless or has no live GL surface; otherwise it attaches the world's Renderer to the
 * platform's surface, applies the command-line options and leaves a callback in the app that draws
 * and then captures. The options are read once, here, and a bad value is logged and passed over
 * rather than stopping the start.
 */
#include "engine/app/AppRenderer.h"

#include "engine/app/App.h"
#include "engine/app/FrameCapture.h"
#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "engine/render/GlContext.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSurface.h"
#include "engine/render/Renderer.h"

#include <charconv>
#include <string>

namespace engine {

Renderer* AppRenderer::Install(App& app) {
    if (app.GetPlatform().IsHeadless()) {
        return nullptr;
    }
    auto* surface = dynamic_cast<RenderSurface*>(&app.GetPlatform());
    if (surface == nullptr || !GlContext::Alive()) {
        Log::Warning("No GL surface to draw on: running without a renderer.");
        return nullptr;
    }
    World& world = app.GetWorld();
    world.Service<RenderRegistry>();
    world.Service<RenderSettings>();
    Renderer& renderer = world.Service<Renderer>();
    renderer.Attach(*surface);
    renderer.Programs().SetBinaryFolder(Paths::DataDir() / "shader-cache");
    std::string flush = app.Options().Extra("early-flush", "auto");
    if (flush == "on" || flush == "off") {
        renderer.SetEarlyFlush(flush == "on" ? EarlyFlush::Mode::On : EarlyFlush::Mode::Off);
    } else if (flush != "auto") {
        Log::Warning("Ignoring --early-flush '" + flush + "': expected auto, on or off.");
    }
    FrameCapture& capture = world.Service<FrameCapture>();
    if (!app.Options().screenshotDir.empty()) {
        std::string text = app.Options().Extra("screenshot-every", "1");
        int every = 1;
        // from_chars may have written a number before a check fails (5 for `5x`, 0 for `0`), so
        // `every` is set back to 1 below.
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), every);
        if (error != std::errc() || end != text.data() + text.size() || every < 1) {
            Log::Warning("Ignoring --screenshot-every '" + text + "': not a positive number.");
            every = 1;
        }
        capture.SetFrameDumps(app.Options().screenshotDir, every);
    }
    // The callback holds references to two world services, so it must not run after the world that
    // owns them is gone.
    app.SetFrameRenderer([&renderer, &capture] {
        long long before = renderer.FrameNumber();
        renderer.RenderFrame();
        if (renderer.FrameNumber() != before) { // drawn (not skipped for a lost context)
            capture.AfterFrame(renderer, renderer.FrameNumber());
        }
    });
    return &renderer;
}

} // namespace engine
