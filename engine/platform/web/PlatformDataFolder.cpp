// The web build's data folder: /data, a folder the page mounts from IndexedDB before main runs (shell.html)
// and writes back after every save (WebDataSync), so the save survives a reload.
#include "engine/io/PlatformDataFolder.h"

namespace engine {

std::filesystem::path PlatformDataFolder::Default() {
    return "/data";
}

} // namespace engine
