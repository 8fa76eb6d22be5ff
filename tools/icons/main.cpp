// brello-icons: renders the shop picture of every catalogue character and hat (see docs/content-pipeline.md,
// "Shop pictures"). Needs a GL window: run it with SDL_VIDEODRIVER=offscreen (no display needed) or xvfb-run;
// tools/icons/build does both the build and the run.
//
//   brello-icons [--assets DIR] [--out DIR] [--only NAME,NAME...] [--size PIXELS] [--data-dir DIR]
//
// Pictures go to <out>/<previewSprite>.png, <out> being the assets folder unless told otherwise.
#include "engine/app/App.h"
#include "engine/app/AppRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "engine/render/Renderer.h"
#include "game/meta/ShopData.h"
#include "tools/icons/IconCapture.h"
#include "tools/icons/IconJob.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int DEFAULT_SIZE = 512;

// Cuts the text at its commas and drops empty pieces, so "Bean,,Crown," gives Bean and Crown.
// Spaces are kept as part of a name. Empty text gives an empty list, which asks for no filtering
// by name.
std::vector<std::string> SplitNames(const std::string& text) {
    std::vector<std::string> names;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        if (end > start) {
            names.push_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return names;
}

// Returns the exit code for a bad command line, 2, so that main can return it directly; failures
// after that point exit with 1.
int Usage(const std::string& error) {
    std::fprintf(stderr,
                 "brello-icons: %s\nusage: brello-icons [--assets DIR] [--out DIR] [--only NAME,...] "
                 "[--size PIXELS] [--data-dir DIR]\n",
                 error.c_str());
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string error;
    const engine::OptionLayer toolOptions{
        "brello-icons",
        {
            {"out", "DIR", "write the pictures under DIR (default: the assets)"},
            {"only", "NAME,...", "picture only these items"},
            {"size", "PIXELS", "the pictures' size, 16 to 1024"},
        }};
    engine::AppOptions options = engine::AppOptions::Parse(argc, argv, {toolOptions}, error);
    if (!error.empty()) {
        return Usage(error);
    }
    int size = DEFAULT_SIZE;
    std::string sizeText = options.Extra("size", std::to_string(DEFAULT_SIZE));
    // Two checks are needed because from_chars stops quietly at the first character that is no
    // digit: "512px" parses as 512, but end then points at the "p". Text without a leading number,
    // or a number too large for int, is caught by the error code instead.
    auto [end, failed] = std::from_chars(sizeText.data(), sizeText.data() + sizeText.size(), size);
    if (failed != std::errc() || end != sizeText.data() + sizeText.size() || size < 16 || size > 1024) {
        return Usage("--size wants a whole number of pixels from 16 to 1024, not '" + sizeText + "'");
    }
    if (options.headless) {
        return Usage("the pictures need a GL window; leave out --headless");
    }
    if (options.dataDir.empty()) {
        // Logs and settings of the tool's own run, away from the player's data.
        options.dataDir = std::filesystem::temp_directory_path() / "brello-icons";
    }
    // The capture draws larger than the picture and shrinks by this whole factor, so the window
    // must be an exact multiple of the size. With a factor of 2, 512 pixels would need a 1024x1024
    // window. It has to be in the options before the App is constructed from them.
    int window = size * icons::IconCapture::SUPERSAMPLE;
    options.extra["window"] = std::to_string(window) + "x" + std::to_string(window);

    engine::App app(options);
    // The headless test comes first, so the renderer is not installed when there is no window.
    if (app.GetPlatform().IsHeadless() || engine::AppRenderer::Install(app) == nullptr) {
        engine::Log::Error(
            "Failed to open a GL window for the shop pictures: run with SDL_VIDEODRIVER=offscreen "
            "or under xvfb-run.");
        return 1;
    }
    const game::ShopData* catalogue = game::ShopData::Load();
    if (catalogue == nullptr) {
        return 1; // logged by the loader
    }
    std::filesystem::path outRoot = options.Extra("out", engine::Paths::AssetsDir().string());
    // Skipped entries do not stop the run: they are logged, the remaining jobs go ahead, and the
    // exit code at the end still reports them.
    std::vector<std::string> problems;
    std::vector<icons::IconJob> jobs =
        icons::IconJob::FromCatalogue(*catalogue, outRoot, SplitNames(options.Extra("only")), problems);
    for (const std::string& problem : problems) {
        engine::Log::Error("Failed to make shop picture: " + problem + ".");
    }
    if (jobs.empty()) {
        engine::Log::Error("Failed to make shop pictures: nothing in the catalogue to picture" +
                           std::string(options.Extra("only").empty() ? "" : " by those names") + ".");
        return 1;
    }
    // The count is logged here because the list is moved into the capture component below and must
    // not be used afterwards.
    engine::Log::Info("Icons: " + std::to_string(jobs.size()) + " picture(s) of " + std::to_string(size) +
                      " pixels into '" + outRoot.string() + "'.");

    // The component belongs to its game object, not to main, so main keeps a handle and checks it
    // for null after the run.
    engine::Handle<icons::IconCapture> capture;
    app.Run([&](engine::World&) {
        engine::GameObject& object = engine::GameObject::Create("Icon Capture");
        capture = &object.AddComponent<icons::IconCapture>(std::move(jobs), size);
    });
    icons::IconCapture* result = capture.Get();
    // The run can also end before the capture has finished, for instance when the window is
    // closed, so returning from Run does not prove that the pictures exist.
    if (result == nullptr || !result->Done()) {
        engine::Log::Error("Failed to make shop pictures: the app stopped before the list was done.");
        return 1;
    }
    engine::Log::Info("Icons: " + std::to_string(result->Written()) + " written, " +
                      std::to_string(result->Failures()) + " failed.");
    // Zero means that every requested picture was written: one failed capture, or one entry
    // skipped by FromCatalogue, is enough for 1.
    return result->Failures() == 0 && problems.empty() ? 0 : 1;
}
