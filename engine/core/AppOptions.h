// The command line of the game: `brello [--headless] [--frames N] [--seconds S] [--data-dir DIR] [--assets
// DIR]
// [--seed N] [--config FILE] [--sample NAME] [--screenshot-dir DIR] [--KEY VALUE ...]`. The engine's options
// fill the fields below; the options of the layers above are declared by those layers (see OptionSpec.h),
// kept by name and read with `Extra`. An option no layer declares, a missing value or an empty one is an
// error.
#pragma once

#include "engine/core/OptionSpec.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct AppOptions {
    bool headless = false;
    bool help = false;     // --help: the caller prints `Usage` and stops
    long long frames = -1; // stop after this many frames (-1: no limit)
    double seconds = -1.0; // stop after this much real time (-1: no limit)
    // Render tests: every frame advances the clock by this much (seconds) whatever the wall clock did, so a
    // picture taken after N frames shows the same moment on a busy machine. 0: the measured frame time.
    double fixedFrameTime = 0.0;
    std::filesystem::path dataDir;   // empty: the user's preference folder (or BRELLO_DATA_DIR)
    std::filesystem::path assetsDir; // empty: BRELLO_ASSETS, else the assets folder of the source tree
    std::optional<uint64_t> seed;
    std::string configFile;
    std::string sample;
    std::string screenshotDir;
    std::map<std::string, std::string> extra;

    // The options the engine itself reads (the fields above, the window's size, screenshot pacing).
    static const OptionLayer& EngineLayer();

    // Returns the options, or an error text in `error` (and defaults) when the line is malformed or names an
    // option neither the engine nor one of `layers` declares.
    static AppOptions Parse(const std::vector<std::string>& args, const std::vector<OptionLayer>& layers,
                            std::string& error);
    static AppOptions Parse(int argc, char** argv, const std::vector<OptionLayer>& layers,
                            std::string& error);
    // The engine's options only.
    static AppOptions Parse(const std::vector<std::string>& args, std::string& error);

    // "usage: PROGRAM [options]" and one line per option, grouped by layer.
    static std::string Usage(const std::string& program, const std::vector<OptionLayer>& layers);

    std::string Extra(const std::string& key, const std::string& fallback = "") const;
};

} // namespace engine
