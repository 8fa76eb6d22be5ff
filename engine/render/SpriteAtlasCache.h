// The sprite atlases one world has read (SpriteAtlas::Load), by resource path. Kept for the world's life: a
// game has a handful, drawn by nearly every screen, and each one's picture is a Resources texture, so the
// resource cache keeps the picture while the atlas holds it. Main thread only.
#pragma once

#include "engine/core/WorldService.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {

class SpriteAtlas;

class SpriteAtlasCache : public WorldService {
public:
    std::map<std::string, std::shared_ptr<SpriteAtlas>, std::less<>> atlases;
};

} // namespace engine
