/*
 * Resolves a path to an atlas entry or a single picture, then answers geometry questions from the
 * sprite's rectangle, texture box and borders. The helpers keep no state and take references, so
 * check Load's result for null first.
 */
#include "engine/ui/UiSprites.h"

#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"

#include <string>

namespace engine {

std::shared_ptr<Sprite> UiSprites::Load(std::string_view path) {
    size_t slash = path.rfind('/');
    // A picture at the full path wins over an atlas entry; a trailing slash leaves no entry name
    // and skips the atlas.
    if (slash != std::string_view::npos && slash + 1 < path.size() &&
        Resources::Exists(path.substr(0, slash), ".json") && !Resources::Exists(path, ".png")) {
        if (auto atlas = SpriteAtlas::Load(path.substr(0, slash))) {
            if (auto sprite = atlas->Get(path.substr(slash + 1))) {
                return sprite;
            }
        }
        // Also reached when the atlas itself fails to load; there is no fallback to a picture.
        Log::Error("Failed to load sprite '" + std::string(path) + "': the atlas has no such sprite.");
        return nullptr;
    }
    return Sprite::Load(path);
}

glm::vec2 UiSprites::Size(const Sprite& sprite) {
    return glm::vec2(sprite.Rect().z, sprite.Rect().w);
}

float UiSprites::Aspect(const Sprite& sprite) {
    // Zero height yields 1 instead of dividing by zero.
    return sprite.Rect().w > 0.0f ? sprite.Rect().z / sprite.Rect().w : 1.0f;
}

glm::vec2 UiSprites::Uv(const Sprite& sprite, glm::vec2 fraction) {
    glm::vec4 uv = sprite.UvRect(); // (u0, v0) top-left, (u1, v1) bottom-right
    // V is flipped: with v0 = 0.25 and v1 = 0.75, fraction.y 0 gives 0.75 and 1 gives 0.25.
    // Fractions are not clamped.
    return glm::vec2(uv.x + (uv.z - uv.x) * fraction.x, uv.w + (uv.y - uv.w) * fraction.y);
}

float UiSprites::BorderLeft(const Sprite& sprite) {
    return sprite.Border().x;
}
float UiSprites::BorderTop(const Sprite& sprite) {
    return sprite.Border().y;
}
float UiSprites::BorderRight(const Sprite& sprite) {
    return sprite.Border().z;
}
float UiSprites::BorderBottom(const Sprite& sprite) {
    return sprite.Border().w;
}
bool UiSprites::HasBorder(const Sprite& sprite) {
    // One nonzero side is enough.
    return sprite.Border() != glm::vec4(0.0f);
}

} // namespace engine
