// The command line of the game: `brello [--headless] [--frames N] [--seconds S] [--data-dir DIR] [--assets DIR]
// [--seed N] [--config FILE] [--sample NAME] [--screenshot-dir DIR] [--KEY VALUE ...]`. Options the engine does
// not know are kept by name for the layers above (the game reads --cloud, for example).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct AppOptions {
    bool headless = false;
    long long frames = -1;  // stop after this many frames (-1: no limit)
    double seconds = -1.0;  // stop after this much real time (-1: no limit)
    std::string dataDir;    // empty: the user's preference folder (or BRELLO_DATA_DIR)
    std::string assetsDir;  // empty: BRELLO_ASSETS, else the assets folder of the source tree
    std::optional<uint64_t> seed;
    std::string configFile;
    std::string sample;
    std::string screenshotDir;
    std::map<std::string, std::string> extra;

    // Returns the options, or an error text in `error` (and defaults) when the line is malformed.
    static AppOptions Parse(const std::vector<std::string>& args, std::string& error);
    static AppOptions Parse(int argc, char** argv, std::string& error);
    std::string Extra(const std::string& key, const std::string& fallback = "") const;
};

} // namespace engine
