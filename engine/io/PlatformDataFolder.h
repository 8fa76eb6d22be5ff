// The platform's own place for the data folder, used when neither the command line nor BRELLO_DATA_DIR names
// one: the user's preference folder on the desktop (engine/platform/sdl), the folder kept in the browser's
// IndexedDB on the web (engine/platform/web). The build picks the source.
#pragma once

#include <filesystem>

namespace engine {

class PlatformDataFolder {
public:
    // Empty when the platform has none (the caller falls back to ~/.local/share/brello).
    static std::filesystem::path Default();
};

} // namespace engine
