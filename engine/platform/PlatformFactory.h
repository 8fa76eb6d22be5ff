// Picks the platform backend for the options: headless when asked (or when no window can be opened). Each
// platform folder (sdl/, web/) has its own source; the build picks one.
#pragma once

#include "engine/core/AppOptions.h"
#include "engine/platform/Platform.h"

#include <memory>

namespace engine {

std::unique_ptr<Platform> CreatePlatform(const AppOptions& options);

} // namespace engine
