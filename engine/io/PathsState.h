// The data and assets folders of one world (see Paths): set by the app (or a test) right after it makes the
// world, filled with the defaults on first use otherwise. Empty until then.
#pragma once

#include "engine/core/WorldService.h"

#include <filesystem>

namespace engine {

class PathsState : public WorldService {
public:
    std::filesystem::path dataDir;
    std::filesystem::path assetsDir;
};

} // namespace engine
