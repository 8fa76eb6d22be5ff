#include "engine/io/Paths.h"

#include "engine/core/Log.h"
#include "engine/platform/PlatformDataFolder.h"

#include <cstdlib>

namespace engine {
namespace {

std::filesystem::path& DataDirSlot() {
    static std::filesystem::path path;
    return path;
}

std::filesystem::path& AssetsDirSlot() {
    static std::filesystem::path path;
    return path;
}

std::filesystem::path DefaultDataDir() {
    if (const char* env = std::getenv("BRELLO_DATA_DIR"); env != nullptr && *env != '\0') {
        return env;
    }
    if (std::filesystem::path platform = PlatformDataFolder::Default(); !platform.empty()) {
        return platform;
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home != nullptr ? home : ".") / ".local/share/brello";
}

std::filesystem::path DefaultAssetsDir() {
    if (const char* env = std::getenv("BRELLO_ASSETS"); env != nullptr && *env != '\0') {
        return env;
    }
    return BRELLO_ASSETS_DIR;
}

} // namespace

void Paths::Configure(const std::string& dataDir, const std::string& assetsDir) {
    DataDirSlot() = dataDir.empty() ? DefaultDataDir() : std::filesystem::path(dataDir);
    AssetsDirSlot() = assetsDir.empty() ? DefaultAssetsDir() : std::filesystem::path(assetsDir);
    std::error_code ec;
    std::filesystem::create_directories(DataDirSlot(), ec);
    if (ec) {
        Log::Error("Failed to create folder '" + DataDirSlot().string() + "': " + ec.message() + ".");
    }
}

const std::filesystem::path& Paths::DataDir() {
    if (DataDirSlot().empty()) {
        Configure("", AssetsDirSlot().string());
    }
    return DataDirSlot();
}

const std::filesystem::path& Paths::AssetsDir() {
    if (AssetsDirSlot().empty()) {
        AssetsDirSlot() = DefaultAssetsDir();
    }
    return AssetsDirSlot();
}

std::string Paths::DataDirText() {
    std::string text = DataDir().string();
    while (text.size() > 1 && text.back() == '/') {
        text.pop_back();
    }
    return text;
}

} // namespace engine
