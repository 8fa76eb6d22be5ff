// One shared material per texture and shader for sprites, particles and trails that were given no material of
// their own: every renderer that shows pictures of one atlas then uses one material and is drawn in one call.
#pragma once

#include <memory>
#include <string_view>

namespace engine {

class Material;
class Texture;

class SpriteMaterials {
public:
    // The shared material on `shaderName` ("Sprite", "Particles/Additive" ...) with `_MainTex` = texture
    // (white when null).
    static std::shared_ptr<Material> For(const std::shared_ptr<Texture>& texture,
                                         std::string_view shaderName);
};

} // namespace engine
