// Entry point of the game: parses the command line and runs the app with the game's scenes.
#include <cstdio>

#include "engine/app/App.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
    std::string error;
    engine::AppOptions options = engine::AppOptions::Parse(argc, argv, error);
    if (!error.empty()) {
        std::fprintf(stderr, "brello: %s\n", error.c_str());
        std::fprintf(stderr, "usage: brello [--headless] [--frames N] [--seconds S] [--data-dir DIR] [--assets DIR] "
                             "[--seed N] [--config FILE] [--sample NAME] [--screenshot-dir DIR]\n");
        return 2;
    }
    engine::App app(options);
    return app.Run([](engine::World&) {});
}
