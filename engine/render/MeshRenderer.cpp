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
    float depth = glm::dot(center - view.position, view.forward);
    size_t subMeshes = mesh->SubMeshCount();
    for (size_t i = 0; i < subMeshes; ++i) {
        Material* material = SharedMaterial(i < MaterialCount() ? i : MaterialCount() - 1).get();
        if (material == nullptr) {
            continue;
        }
        DrawItem item;
        item.source = this;
        item.material = material;
        item.mesh = mesh.get();
        item.subMesh = static_cast<uint32_t>(i);
        item.model = &model;
        item.queue = material->GetRenderQueue();
        item.sortingOrder = SortingOrder();
        item.depth = depth;
        out.push_back(item);
    }
}

} // namespace engine
