// Where the game keeps and finds its files: the per-user data folder (save, settings, downloads, logs) and
// the assets folder (everything shipped with the game). Set once at start by the app, overridable for tests.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class Paths {
public:
    // Empty arguments pick the defaults: BRELLO_DATA_DIR or the user's preference folder; BRELLO_ASSETS or
    // the assets folder the game was built from.
    static void Configure(const std::string& dataDir, const std::string& assetsDir);
    static const std::filesystem::path& DataDir();
    static const std::filesystem::path& AssetsDir();
    // The data folder as text, the way the game builds file names from it ("<dir>/data/brello.json").
    static std::string DataDirText();
};

} // namespace engine
