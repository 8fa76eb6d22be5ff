// Draws a sprite as a flat picture in the world: in the object's XY plane (seen from both sides), or turned
// to face the camera when it is a billboard. The colour multiplies the picture; it is a vertex colour, so
// sprites of one atlas with different colours still share one material and one draw call. Rings on the floor
// are sprites on an object turned 90 degrees about X; reaction bubbles are billboards.
#pragma once

#include "engine/render/Renderable.h"
#include "engine/render/Sprite.h"

#include <memory>

namespace engine {

class SpriteRenderer : public Renderable {
public:
    const std::shared_ptr<Sprite>& GetSprite() const { return sprite; }
    void SetSprite(std::shared_ptr<Sprite> value) { sprite = std::move(value); }
    glm::vec4 Color() const { return color; }
    void SetColor(const glm::vec4& value) { color = value; }
    bool FlipX() const { return flipX; }
    void SetFlipX(bool value) { flipX = value; }
    bool FlipY() const { return flipY; }
    void SetFlipY(bool value) { flipY = value; }
    bool Billboard() const { return billboard; }
    void SetBillboard(bool value) { billboard = value; }
    // The drawn size in world units before the object's scale; the sprite's own size when 0.
    glm::vec2 Size() const;
    void SetSize(glm::vec2 value) { size = value; }

    Bounds WorldBounds() const override;
    void CollectDraws(DrawList& out, const CameraView& view) override;
    void WriteStream(StreamWriter& out, const CameraView& view, const DrawItem& item) override;

private:
    void Corners(const CameraView* view, glm::vec3 corners[4]) const;

    std::shared_ptr<Sprite> sprite;
    glm::vec4 color{1.0f};
    glm::vec2 size{0.0f};
    bool flipX = false;
    bool flipY = false;
    bool billboard = false;
};

} // namespace engine
