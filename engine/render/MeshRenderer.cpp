/*
 * Turns a shared mesh and its object's transform into world-space bounds and draws that carry a
 * view depth.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"

namespace engine {

Bounds MeshRenderer::WorldBounds() const {
    if (!mesh) {
        return Bounds();
    }
    return mesh->GetBounds().Transformed(GetTransform().LocalToWorld());
}

void MeshRenderer::CollectDraws(DrawList& out, const CameraView& view) {
    if (!mesh || mesh->Indices.empty() || MaterialCount() == 0) {
        return;
    }
    const glm::mat4& model = GetTransform().LocalToWorld();
    glm::vec3 center = glm::vec3(model * glm::vec4(mesh->GetBounds().Center(), 1.0f));
    // Measured along the view direction from the bounds' centre, so a mesh centred behind the
    // camera gets a negative depth.
    float depth = glm::dot(center - view.position, view.forward);
    PushMeshDraws(out, *mesh, model, depth);
}

} // namespace engine
