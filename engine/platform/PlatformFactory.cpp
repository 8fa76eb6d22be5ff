#include "engine/platform/PlatformFactory.h"

#include "engine/core/Log.h"
#include "engine/platform/headless/HeadlessPlatform.h"

namespace engine {

std::unique_ptr<Platform> CreatePlatform(const AppOptions& options) {
    if (!options.headless) {
        // The window backend arrives with the renderer; until then every run is headless.
        Log::Warning("No window backend in this build: running headless.");
    }
    return std::make_unique<HeadlessPlatform>();
}

} // namespace engine
