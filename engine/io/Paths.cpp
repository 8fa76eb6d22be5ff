/*
 * Settles the data and assets folders, kept per world in PathsState. Configure stores them up
 * front; where a stored path is still empty, DataDir and AssetsDir fill it from the defaults on
 * the first read and return the stored one from then on. Without a world the defaults are worked
 * out afresh at each read and nothing is stored.
 */
#include "engine/io/Paths.h"

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/PathsState.h"
#include "engine/io/PlatformDataFolder.h"

#include <cstdlib>

namespace engine {
namespace {

// "/data/" and "/data" name the same folder; the trailing separator would end up inside every file name.
std::filesystem::path WithoutTrailingSeparator(std::filesystem::path path) {
    // "/data/" has no filename, so it becomes "/data"; the root "/" has no relative part and
    // stays, since it is its own parent and the loop would never end.
    while (!path.has_filename() && path.has_relative_path()) {
        path = path.parent_path();
    }
    return path;
}

void CreateFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    // A folder that exists already sets no error; the error_code overload turns a failure into a
    // log line instead of an exception.
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        Log::Error("Failed to create folder '" + folder.string() + "': " + ec.message() + ".");
    }
}

} // namespace

std::filesystem::path Paths::DefaultDataDir() {
    if (const char* env = std::getenv("BRELLO_DATA_DIR"); env != nullptr && *env != '\0') {
        return WithoutTrailingSeparator(env);
    }
    if (std::filesystem::path platform = PlatformDataFolder::Default(); !platform.empty()) {
        return WithoutTrailingSeparator(platform);
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home != nullptr ? home : ".") / ".local" / "share" / "brello";
}

std::filesystem::path Paths::DefaultAssetsDir() {
    if (const char* env = std::getenv("BRELLO_ASSETS"); env != nullptr && *env != '\0') {
        return WithoutTrailingSeparator(env);
    }
    return BRELLO_ASSETS_DIR;
}

void Paths::Configure(const std::filesystem::path& dataDir, const std::filesystem::path& assetsDir) {
    ENGINE_GUARD(World::HasCurrent(), "Paths were configured with no world: make the world first.");
    auto& state = World::Current().Service<PathsState>();
    state.dataDir = dataDir.empty() ? DefaultDataDir() : WithoutTrailingSeparator(dataDir);
    state.assetsDir = assetsDir.empty() ? DefaultAssetsDir() : WithoutTrailingSeparator(assetsDir);
    CreateFolder(state.dataDir);
}

std::filesystem::path Paths::DataDir() {
    if (!World::HasCurrent()) {
        return DefaultDataDir();
    }
    auto& state = World::Current().Service<PathsState>();
    // An empty path means not set yet, so later reads skip both the look-up and the disk.
    if (state.dataDir.empty()) {
        state.dataDir = DefaultDataDir();
        CreateFolder(state.dataDir);
    }
    return state.dataDir;
}

std::filesystem::path Paths::AssetsDir() {
    if (!World::HasCurrent()) {
        return DefaultAssetsDir();
    }
    auto& state = World::Current().Service<PathsState>();
    if (state.assetsDir.empty()) {
        state.assetsDir = DefaultAssetsDir();
    }
    return state.assetsDir;
}

} // namespace engine
