/*
 * Describes a pixel rectangle of a texture and finds out later which part of it is opaque. The
 * constructor registers a reader with the texture, which fills the shared opaque rectangle when
 * pixels are uploaded and raises a global counter if the result changed. Load goes through
 * FromTexture, which covers the whole picture with a centred pivot.
 */
#include "engine/render/Sprite.h"

#include "engine/render/SpriteOpacity.h"
#include "engine/render/Texture.h"

#include <atomic>

namespace engine {
namespace {

std::atomic<unsigned long long> opacityGeneration{0};

} // namespace

unsigned long long Sprite::OpacityGeneration() {
    return opacityGeneration.load(std::memory_order_relaxed);
}

// A pixelsPerUnit of zero or less becomes 100, because WorldSize divides by it. Without an Rgba8
// texture no reader is registered and the opaque rectangle stays zero.
Sprite::Sprite(std::shared_ptr<Texture> tex, const glm::vec4& r, glm::vec2 p, float ppu, const glm::vec4& b)
    : texture(std::move(tex)), rect(r), pivot(p), pixelsPerUnit(ppu > 0.0f ? ppu : 100.0f), border(b) {
    if (!texture || texture->Format() != TextureFormat::Rgba8) {
        return;
    }
    // Learnt from the pixels on their way to the GPU: a picture read from a file keeps none afterwards, and
    // the upload decodes it anyway. One pass over the sprite's own rectangle.
    texture->ReadAtUpload([weak = std::weak_ptr<glm::vec4>(opaque),
                           area = glm::ivec4(rect)](const Texture& picture, const uint8_t* rgba) {
        // The reader holds only a weak pointer, so a texture that outlives the sprite does not
        // keep the rectangle alive.
        std::shared_ptr<glm::vec4> into = weak.lock();
        if (!into) {
            return false;
        }
        // The result is in picture pixels and is made relative to the sprite: for a sprite at (10,
        // 20), a find at (12, 25) is stored as (2, 5), its size unchanged.
        glm::ivec4 found = SpriteOpacity::LargestOpaqueRect(rgba, picture.Width(), picture.Height(), area);
        const glm::vec4 learnt(found.x - area.x, found.y - area.y, found.z, found.w);
        if (learnt != *into) {
            *into = learnt;
            opacityGeneration.fetch_add(1, std::memory_order_relaxed);
        }
        return true;
    });
}

std::shared_ptr<Sprite> Sprite::Load(std::string_view resourcePath, float ppu) {
    auto texture = Texture::Load(resourcePath);
    if (!texture) {
        return nullptr;
    }
    auto sprite = FromTexture(texture, ppu);
    // Replaces the texture's name, which FromTexture has just set.
    sprite->SetName(std::string(resourcePath));
    return sprite;
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> tex, float ppu) {
    if (!tex) {
        return nullptr;
    }
    glm::vec4 whole(0.0f, 0.0f, static_cast<float>(tex->Width()), static_cast<float>(tex->Height()));
    auto sprite = std::make_shared<Sprite>(tex, whole, glm::vec2(0.5f), ppu);
    sprite->SetName(tex->Name());
    return sprite;
}

glm::vec4 Sprite::UvRect() const {
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) {
        return glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
    }
    float w = static_cast<float>(texture->Width());
    float h = static_cast<float>(texture->Height());
    // A rectangle (64, 0, 32, 32) in a 128 by 64 texture gives (0.5, 0, 0.75, 0.5).
    return glm::vec4(rect.x / w, rect.y / h, (rect.x + rect.z) / w, (rect.y + rect.w) / h);
}

} // namespace engine
