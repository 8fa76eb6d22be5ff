// The named fonts of one world (Font::Named), by role, and the one glyph atlas they all draw into, so the
// text of a canvas goes out in one draw call whatever its fonts. Kept for the world's life: every screen
// draws text, and the atlas holds the glyphs rendered so far. Main thread only.
#pragma once

#include "engine/core/WorldService.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {

class Font;
class FontAtlas;

class FontCache : public WorldService {
public:
    std::map<std::string, std::shared_ptr<Font>, std::less<>> fonts;
    std::shared_ptr<FontAtlas> atlas; // made with the first named font
};

} // namespace engine
