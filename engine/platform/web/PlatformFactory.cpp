// The web build's platform: the page's canvas, or headless when asked (--headless, the node test runs) or
// when the browser has no WebGL2.
#include "engine/platform/PlatformFactory.h"

#include "engine/core/Log.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/web/WebPlatform.h"

namespace engine {

std::unique_ptr<Platform> CreatePlatform(const AppOptions& options) {
    if (options.headless) {
        return std::make_unique<HeadlessPlatform>();
    }
    std::string error;
    if (auto canvas = WebPlatform::Create(options, error)) {
        return canvas;
    }
    Log::Warning("Failed to open the canvas: " + error + ". Running headless.");
    return std::make_unique<HeadlessPlatform>();
}

} // namespace engine
