#include "engine/render/Sprite.h"

#include "engine/render/Texture.h"

namespace engine {

Sprite::Sprite(std::shared_ptr<Texture> tex, const glm::vec4& r, glm::vec2 p, float ppu, const glm::vec4& b)
    : texture(std::move(tex)), rect(r), pivot(p), pixelsPerUnit(ppu > 0.0f ? ppu : 100.0f), border(b) {}

std::shared_ptr<Sprite> Sprite::Load(std::string_view resourcePath, float ppu) {
    auto texture = Texture::Load(resourcePath);
    if (!texture) {
        return nullptr;
    }
    auto sprite = FromTexture(texture, ppu);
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
    return glm::vec4(rect.x / w, rect.y / h, (rect.x + rect.z) / w, (rect.y + rect.w) / h);
}

} // namespace engine
