// Entry point of the game: parses the command line and runs the app with the game's scenes.
#include "engine/app/App.h"
#include "engine/app/AppRenderer.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "game/bench/GameBench.h"
#include "game/core/GameOptions.h"
#include "game/meta/Credits.h"
#include "game/scenes/ArenaSample.h"
#include "game/scenes/GameBoot.h"
#include "samples/SampleOptions.h"
#include "samples/SampleRegistry.h"

#include <cstdio>
#include <filesystem>

namespace {

// The options the executable itself reads; the other layers declare theirs beside their code.
const engine::OptionLayer APP_OPTIONS{
    "app",
    {
        {"bench", "NAME", "measure the scene NAME (match, shop) and print JSON"},
        {"bench-contestants", "N", "with --bench match: N contestants (1-64)"},
        {"bench-theme", "N",
         "with --bench match: the theme's scenery and device (0 Factory, 1 Space, 2 Ocean)"},
    }};

} // namespace

int main(int argc, char** argv) {
    std::vector<engine::OptionLayer> layers = game::GameOptions::Layers();
    layers.push_back(samples::SampleOptions::Layer());
    layers.push_back(APP_OPTIONS);
    std::string error;
    engine::AppOptions options = engine::AppOptions::Parse(argc, argv, layers, error);
    if (!error.empty()) {
        std::fprintf(stderr, "brello: %s; 'brello --help' lists the options.\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::printf("%s", engine::AppOptions::Usage("brello", layers).c_str());
        return 0;
    }
    if (!options.Extra("credits").empty()) {
        return game::Credits::Print(options, stdout);
    }
    samples::SampleRegistry::Add(
        {game::ArenaSample::NAME, game::ArenaSample::DESCRIPTION, game::ArenaSample::Build});
    const samples::Sample* sample = nullptr;
    if (!options.sample.empty() && (sample = samples::SampleRegistry::Find(options.sample)) == nullptr) {
        std::fprintf(stderr, "brello: no sample '%s' (there are: %s)\n", options.sample.c_str(),
                     samples::SampleRegistry::Names().c_str());
        return 2;
    }
    const std::optional<game::GameBench::Config> bench = game::GameBench::Parse(options, error);
    if (!error.empty()) {
        std::fprintf(stderr, "brello: %s\n", error.c_str());
        return 2;
    }
    if (bench) {
        // Stdout carries the bench's JSON only; frames are unpaced and do not wait for the display.
        engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
        options.extra.try_emplace("vsync", "off");
        options.extra.try_emplace("window", "1080x1920");
        if (options.dataDir.empty()) {
            // Never the player's own save: a folder of the bench's own, kept so caches are warm next time.
            options.dataDir = (std::filesystem::temp_directory_path() / "brello-bench").string();
        }
    }
    // Samples read nothing of the game's; the game decodes its first pictures while the window is made.
    engine::App app(options, sample != nullptr ? engine::App::WarmUp() : game::GameBoot::WarmUp);
    engine::AppRenderer::Install(app); // a window gets a renderer; headless runs draw nothing
    int code = app.Run([&](engine::World& world) {
        if (sample != nullptr) {
            sample->build(world, options);
        } else {
            game::GameBoot::Start(world, options);
            if (bench) {
                game::GameBench::Install(*bench);
            }
        }
    });
    return code != 0 ? code : game::GameBench::ExitCode();
}
