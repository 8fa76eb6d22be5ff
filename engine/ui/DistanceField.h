// Signed distance fields for the font atlas, made from a glyph's coverage bitmap (FreeType's ordinary
// anti-aliased rendering) with an exact Euclidean distance transform, the coverage giving each edge pixel its
// sub-pixel offset. It gives what FreeType's own distance renderers give, at a small fraction of their cost
// (tens of microseconds a glyph instead of one to four milliseconds), and labels render their glyphs on the
// main thread the frame they first show them.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class DistanceField {
public:
    // The field of `coverage` (`height` rows of `width` bytes, `pitch` bytes apart; 255 = inside): `spread`
    // pixels larger on every side, 128 on the outline, rising by 128 / spread per pixel inside and falling as
    // much outside, clamped to 0..255 (FreeType's convention, so either can fill the atlas).
    static std::vector<uint8_t> FromCoverage(const uint8_t* coverage, int width, int height, int pitch,
                                             int spread);
};

} // namespace engine
