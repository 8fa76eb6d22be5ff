// Where the game keeps and finds its files: the per-user data folder (save, settings, downloads, logs) and
// the assets folder (everything shipped with the game). The app sets them right after making its world; tests
// set their own. They belong to the current world (PathsState), so two worlds never share a data folder by
// accident. Without a world the reads give the defaults and Configure is refused with a log line.
#pragma once

#include <filesystem>

namespace engine {

class Paths {
public:
    // Empty arguments pick the defaults. Creates the data folder.
    static void Configure(const std::filesystem::path& dataDir, const std::filesystem::path& assetsDir);
    static std::filesystem::path DataDir();
    static std::filesystem::path AssetsDir();

    // BRELLO_DATA_DIR, else the platform's folder (PlatformDataFolder), else ~/.local/share/brello.
    static std::filesystem::path DefaultDataDir();
    // BRELLO_ASSETS, else the assets folder the game was built from.
    static std::filesystem::path DefaultAssetsDir();
};

} // namespace engine
