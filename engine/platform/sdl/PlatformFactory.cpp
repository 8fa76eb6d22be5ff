/*
 * Tries to open an SDL window unless a headless run was asked for, and falls back to the headless
 * platform with a warning, so the caller gets a platform either way.
 */
#include "engine/platform/PlatformFactory.h"

#include "engine/core/Log.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/sdl/SdlPlatform.h"

namespace engine {

std::unique_ptr<Platform> CreatePlatform(const AppOptions& options) {
    if (options.headless) {
        return std::make_unique<HeadlessPlatform>();
    }
    std::string error;
    if (auto window = SdlPlatform::Create(options, error)) {
        return window;
    }
    Log::Warning("Failed to open a window: " + error + ". Running headless.");
    return std::make_unique<HeadlessPlatform>();
}

} // namespace engine
