// Entry point of the game: parses the command line and runs the app with the game's scenes.
#include <cstdio>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "samples/SampleRegistry.h"
#include "game/scenes/GameBoot.h"

int main(int argc, char** argv) {
    std::string error;
    engine::AppOptions options = engine::AppOptions::Parse(argc, argv, error);
    if (!error.empty()) {
        std::fprintf(stderr, "brello: %s\n", error.c_str());
        std::fprintf(stderr, "usage: brello [--headless] [--frames N] [--seconds S] [--data-dir DIR] [--assets DIR] "
                             "[--seed N] [--config FILE] [--sample NAME] [--screenshot-dir DIR]\n");
        return 2;
    }
    const samples::Sample* sample = nullptr;
    if (!options.sample.empty() && (sample = samples::SampleRegistry::Find(options.sample)) == nullptr) {
        std::fprintf(stderr, "brello: no sample '%s' (there are: %s)\n", options.sample.c_str(),
                     samples::SampleRegistry::Names().c_str());
        return 2;
    }
    engine::App app(options);
    engine::Renderer::Install(app); // a window gets a renderer; headless runs draw nothing
    return app.Run([&](engine::World& world) {
        if (sample != nullptr) {
            sample->build(world, options);
        } else {
            game::GameBoot::Start(world, options);
        }
    });
}
