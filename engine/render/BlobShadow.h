// The soft dark disc under a contestant that grounds it on the floor: a round shadow of `Radius()` lying on
// the floor under the object, darkest while the object stands where it started, fading out and widening a
// little as it rises (a jump, a UFO's beam) and gone once it sinks below its standing height (dropped through
// a trapdoor) or is scaled to nothing (crushed). The floor lies `FloorOffset()` above the standing height (a
// contestant's model stands that much above its root). No light or texture: the softness is worked out per
// pixel.
//
// Every shadow shares one material in a queue of its own (after the opaque floors, before the transparent
// effects), and writes a quad into the frame's stream, so the renderer draws all of a frame's shadows in one
// call. The standing height is where the object is when it starts, unless set.
#pragma once

#include "engine/render/Renderable.h"

#include <memory>
#include <optional>

namespace engine {

class BlobShadow final : public Renderable {
public:
    static constexpr float DEFAULT_RADIUS = 0.32f;
    static constexpr float DEFAULT_DARKNESS = 0.35f; // the disc's centre alpha when standing on the floor
    static constexpr float FADE_HEIGHT = 2.0f;       // gone this far above the floor
    static constexpr float LIFT =
        0.03f; // above the floor and the start pads on it, never fighting them for depth
    static constexpr int QUEUE = 2500; // after the opaque floors (ALPHA_TEST + 50)

    float Radius() const { return radius; }
    void SetRadius(float value) { radius = value; }
    float Darkness() const { return darkness; }
    void SetDarkness(float value) { darkness = value; }
    // The object's height (world y) when it stands on the floor.
    float StandHeight() const { return standHeight.value_or(0.0f); }
    void SetStandHeight(float value) { standHeight = value; }
    float FloorOffset() const { return floorOffset; }
    void SetFloorOffset(float value) { floorOffset = value; }

    // How dark (0..1 alpha) and how wide the disc is for the object's height above its standing height.
    float AlphaAt(float height) const;
    float RadiusAt(float height) const;

    // The material every shadow shares ("BlobShadow" shader).
    static const std::shared_ptr<Material>& SharedShadowMaterial();

    void OnStart() override;
    Bounds WorldBounds() const override;
    void CollectDraws(DrawList& out, const CameraView& view) override;
    void WriteStream(StreamWriter& out, const CameraView& view, const DrawItem& item) override;

private:
    float Height() const;

    float radius = DEFAULT_RADIUS;
    float darkness = DEFAULT_DARKNESS;
    float floorOffset = 0.0f;
    std::optional<float> standHeight;
};

} // namespace engine
