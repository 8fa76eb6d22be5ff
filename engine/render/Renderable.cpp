/*
 * Keeps the material slots and overrides that drawing reads, and turns them into draw items. The
 * material list and the instanced flags run in parallel and are resized together; a flag tells
 * whether GetMaterial has already put a private material in that slot. Subclasses build their
 * items with StreamItem for geometry written later, or with PushMeshDraws for meshes.
 */
#include "engine/render/Renderable.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

// The registry is kept so that the destructor removes this object from the same one, whichever
// world is current by then.
Renderable::Renderable() : registry(&World::Current().Service<RenderRegistry>()) {
    registry->Add(this);
}

Renderable::~Renderable() {
    registry->Remove(this);
}

const std::shared_ptr<Material>& Renderable::SharedMaterial(size_t index) const {
    static const std::shared_ptr<Material> none;
    return index < materials.size() ? materials[index] : none;
}

void Renderable::SetSharedMaterial(std::shared_ptr<Material> material, size_t index) {
    if (index >= materials.size()) {
        materials.resize(index + 1);
        instanced.resize(index + 1, false);
    }
    materials[index] = std::move(material);
    // The slot counts as shared again, so the next GetMaterial clones the new material.
    instanced[index] = false;
}

void Renderable::SetSharedMaterials(std::vector<std::shared_ptr<Material>> list) {
    materials = std::move(list);
    instanced.assign(materials.size(), false);
}

Material& Renderable::GetMaterial(size_t index) {
    if (index >= materials.size()) {
        materials.resize(index + 1);
        instanced.resize(index + 1, false);
    }
    if (!instanced[index]) {
        materials[index] = materials[index] ? materials[index]->Clone() : Material::Create("Unlit");
        materials[index]->SetName(materials[index]->Name() + " (Instance)");
        instanced[index] = true;
    }
    return *materials[index];
}

bool Renderable::HasMaterialInstance(size_t index) const {
    return index < instanced.size() && instanced[index];
}

void Renderable::SetPropertyBlock(const MaterialPropertyBlock& block) {
    propertyBlock = block;
}

void Renderable::GetPropertyBlock(MaterialPropertyBlock& block) const {
    block = propertyBlock;
}

void Renderable::ClearPropertyBlock() {
    propertyBlock.Clear();
}

// Leaves the mesh unset, by which Renderer::WriteStreams recognises a streamed item and asks its
// source for the geometry.
DrawItem Renderable::StreamItem(const CameraView& view, const glm::vec3& center, uint32_t part, size_t slot) {
    DrawItem item;
    item.source = this;
    item.material = SharedMaterial(slot).get();
    item.part = part;
    item.queue = item.material != nullptr ? item.material->GetRenderQueue() : RenderQueue::TRANSPARENT;
    item.sortingOrder = sortingOrder;
    item.depth = glm::dot(center - view.position, view.forward);
    return item;
}

void Renderable::PushMeshDraws(DrawList& out, Mesh& mesh, const glm::mat4& model, float depth,
                               const glm::vec4* jointRows, int jointCount) {
    size_t subMeshes = mesh.SubMeshCount();
    for (size_t i = 0; i < subMeshes; ++i) {
        // With two slots, sub-meshes 0, 1 and 2 use slots 0, 1 and 1. With no slots the
        // subtraction wraps to the largest size_t, SharedMaterial finds nothing and the sub-mesh
        // is skipped.
        Material* material = SharedMaterial(i < MaterialCount() ? i : MaterialCount() - 1).get();
        if (material == nullptr) {
            continue;
        }
        DrawItem item;
        item.source = this;
        item.material = material;
        item.mesh = &mesh;
        item.subMesh = static_cast<uint32_t>(i);
        // Only the address is stored, so the caller's matrix must live until the camera's items
        // are drawn; the same goes for jointRows.
        item.model = &model;
        item.jointRows = jointRows;
        item.jointCount = jointRows != nullptr ? jointCount : 0;
        item.queue = material->GetRenderQueue();
        item.sortingOrder = SortingOrder();
        item.depth = depth;
        out.push_back(item);
    }
}

} // namespace engine
