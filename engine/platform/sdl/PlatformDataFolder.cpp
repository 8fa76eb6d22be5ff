/*
 * Asks SDL for the user's writable data folder; the path is empty when SDL gives none.
 */
#include "engine/io/PlatformDataFolder.h"

#include <SDL.h>

namespace engine {

std::filesystem::path PlatformDataFolder::Default() {
    char* pref = SDL_GetPrefPath("brello", "brello");
    if (pref == nullptr) {
        return {};
    }
    // Copies the text, so SDL's buffer can be freed next.
    std::filesystem::path path(pref);
    SDL_free(pref);
    return path;
}

} // namespace engine
