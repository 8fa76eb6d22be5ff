/*
 * Draws a sprite as one quad that is rebuilt for each camera. CollectDraws runs first: it settles
 * the material and queues an item, and WriteStream then turns that item into four vertices.
 * WriteStream uses the sprite unchecked, relying on CollectDraws to queue nothing without one.
 * Corners serves both the drawing and the bounds, so the two agree on size and pivot.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteMaterials.h"
#include "engine/render/StreamWriter.h"
#include "engine/render/Texture.h"

namespace engine {

glm::vec2 SpriteRenderer::Size() const {
    if (size.x > 0.0f && size.y > 0.0f) {
        return size;
    }
    return sprite ? sprite->WorldSize() : glm::vec2(1.0f);
}

// Corners go top left, top right, bottom right, bottom left, the order WriteStream lists its UVs
// in. Pivot (0.5, 0) with extent (2, 4) gives x from -1 to 1 and y from 0 to 4.
void SpriteRenderer::Corners(const CameraView* view, glm::vec3 corners[4]) const {
    glm::vec2 extent = Size();
    glm::vec2 pivot = sprite ? sprite->Pivot() : glm::vec2(0.5f);
    float left = -pivot.x * extent.x;
    float right = (1.0f - pivot.x) * extent.x;
    float bottom = -pivot.y * extent.y;
    float top = (1.0f - pivot.y) * extent.y;
    const glm::vec2 local[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    const Transform& transform = GetTransform();
    if (billboard && view != nullptr) {
        glm::vec3 origin = transform.Position();
        glm::vec3 scale = transform.LossyScale();
        for (int i = 0; i < 4; ++i) {
            corners[i] = origin + view->right * (local[i].x * scale.x) + view->up * (local[i].y * scale.y);
        }
        return;
    }
    const glm::mat4& model = transform.LocalToWorld();
    for (int i = 0; i < 4; ++i) {
        corners[i] = glm::vec3(model * glm::vec4(local[i], 0.0f, 1.0f));
    }
}

Bounds SpriteRenderer::WorldBounds() const {
    Bounds bounds;
    glm::vec3 corners[4];
    Corners(nullptr, corners);
    for (const glm::vec3& corner : corners) {
        bounds.Encapsulate(corner);
    }
    // The facing depends on the camera, unknown here, so the unturned box grows by the quad's
    // scaled diagonal.
    if (billboard) {
        bounds.Expand(glm::length(Size() * glm::vec2(GetTransform().LossyScale())));
    }
    return bounds;
}

void SpriteRenderer::CollectDraws(DrawList& out, const CameraView& view) {
    if (!sprite || color.w <= 0.0f) {
        return;
    }
    if (MaterialCount() == 0 || !SharedMaterial(0)) {
        SetSharedMaterial(SpriteMaterials::For(sprite->GetTexture(), "Sprite"));
    } else if (SharedMaterial(0)->MainTexture() != sprite->GetTexture() && !HasMaterialInstance(0) &&
               SharedMaterial(0)->GetShader()->Name() == "Sprite") {
        SetSharedMaterial(SpriteMaterials::For(sprite->GetTexture(), "Sprite")); // the sprite changed
    }
    out.push_back(StreamItem(view, GetTransform().Position(), 0));
}

void SpriteRenderer::WriteStream(StreamWriter& out, const CameraView& view, const DrawItem& item) {
    glm::vec3 corners[4];
    Corners(&view, corners);
    glm::vec4 uv = sprite->UvRect();
    // Flipping swaps UV edges and leaves the corners alone, so the quad stays put about its pivot.
    float u0 = flipX ? uv.z : uv.x;
    float u1 = flipX ? uv.x : uv.z;
    float v0 = flipY ? uv.w : uv.y; // top
    float v1 = flipY ? uv.y : uv.w; // bottom
    const glm::vec2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    out.AddQuad(corners, uvs, StreamWriter::Pack(color));
}

} // namespace engine
