/*
 * Turns an object's height above its standing height into one flat quad on the floor. CollectDraws
 * decides whether there is anything to show and queues a streamed item without geometry;
 * WriteStream later works out height, radius and alpha afresh and writes the quad. WorldBounds
 * relies on the same radius and floor height, so a change to one of these must reach the others.
 */
#include "engine/render/BlobShadow.h"

#include "engine/core/GameObject.h"
#include "engine/render/CameraView.h"
#include "engine/render/DrawItem.h"
#include "engine/render/Material.h"
#include "engine/render/StreamWriter.h"

#include <algorithm>

namespace engine {

const std::shared_ptr<Material>& BlobShadow::SharedShadowMaterial() {
    static const std::shared_ptr<Material> material = [] {
        auto made = Material::Create("BlobShadow", "BlobShadow");
        made->SetRenderQueue(QUEUE);
        return made;
    }();
    return material;
}

float BlobShadow::AlphaAt(float height) const {
    // Sinking up to 0.05 still counts as standing, and the clamp below holds the alpha at full
    // darkness there.
    if (height < -0.05f) {
        return 0.0f; // under the floor: fallen through it
    }
    return darkness * std::clamp(1.0f - height / FADE_HEIGHT, 0.0f, 1.0f);
}

float BlobShadow::RadiusAt(float height) const {
    // With radius 0.32, a height of 1 gives 0.32 * 1.175 = 0.376; from FADE_HEIGHT up it stays at
    // 1.35 times.
    return radius * (1.0f + 0.35f * std::clamp(height / FADE_HEIGHT, 0.0f, 1.0f));
}

float BlobShadow::Height() const {
    return GetTransform().Position().y - StandHeight();
}

void BlobShadow::OnStart() {
    // A height set before the start is kept, even 0, because the optional tells unset from zero.
    if (!standHeight) {
        standHeight = GetTransform().Position().y;
    }
}

Bounds BlobShadow::WorldBounds() const {
    const glm::vec3 at = GetTransform().Position();
    const float r =
        RadiusAt(Height()) * std::max(GetTransform().LossyScale().x, GetTransform().LossyScale().z);
    Bounds bounds;
    const float floor = StandHeight() + floorOffset;
    bounds.Encapsulate(glm::vec3(at.x - r, floor, at.z - r));
    bounds.Encapsulate(glm::vec3(at.x + r, floor + LIFT, at.z + r));
    return bounds;
}

void BlobShadow::CollectDraws(DrawList& out, const CameraView& view) {
    const glm::vec3 scale = GetTransform().LossyScale();
    if (AlphaAt(Height()) <= 0.0f || std::max(scale.x, scale.z) <= 0.0f) {
        return;
    }
    if (MaterialCount() == 0 || !SharedMaterial(0)) {
        SetSharedMaterial(SharedShadowMaterial());
    }
    glm::vec3 at = GetTransform().Position();
    at.y = StandHeight() + floorOffset;
    out.push_back(StreamItem(view, at, 0));
}

void BlobShadow::WriteStream(StreamWriter& out, const CameraView& view, const DrawItem& item) {
    (void)view;
    (void)item;
    const float height = Height();
    const glm::vec3 scale = GetTransform().LossyScale();
    const float r = RadiusAt(height) * std::max(scale.x, scale.z);
    glm::vec3 at = GetTransform().Position();
    at.y = StandHeight() + floorOffset + LIFT;
    const glm::vec3 corners[4] = {at + glm::vec3(-r, 0, r), at + glm::vec3(r, 0, r), at + glm::vec3(r, 0, -r),
                                  at + glm::vec3(-r, 0, -r)};
    const glm::vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    // The shader takes colour and alpha from the vertices alone, so shadows of different darkness
    // can share one material.
    out.AddQuad(corners, uvs, StreamWriter::Pack(glm::vec4(0.05f, 0.03f, 0.12f, AlphaAt(height))));
}

} // namespace engine
