// Base of every component that draws in the 3D world (MeshRenderer, SkinnedMeshRenderer, SpriteRenderer,
// ParticleSystem, TrailRenderer). It holds the material slots and the per-renderer overrides:
//
//   SharedMaterial(i)       the material this renderer shares with others (a model's renderers share theirs);
//                           changing it changes every renderer that uses it
//   GetMaterial(i)          this renderer's own instance: a copy of the shared material made on the first
//   call,
//                           used from then on; changing it changes only this renderer
//   SetPropertyBlock(block) keeps the shared material and overrides some of its values for this renderer only
//
// A renderable registers itself with its world's RenderRegistry for as long as it exists; the renderer draws
// those that are active and enabled, in the layers the camera sees.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/CameraView.h"
#include "engine/render/DrawItem.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"

#include <memory>
#include <vector>

namespace engine {

class RenderRegistry;
class StreamWriter;

class Renderable : public Component {
public:
    Renderable();
    ~Renderable() override;

    size_t MaterialCount() const { return materials.size(); }
    const std::shared_ptr<Material>& SharedMaterial(size_t index = 0) const;
    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return materials; }
    void SetSharedMaterial(std::shared_ptr<Material> material, size_t index = 0);
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> list);
    // This renderer's own copy (see above); a plain material on "Unlit" when the slot was empty.
    Material& GetMaterial(size_t index = 0);
    bool HasMaterialInstance(size_t index = 0) const;

    void SetPropertyBlock(const MaterialPropertyBlock& block);
    // Copies the current overrides into `block` (empty when none).
    void GetPropertyBlock(MaterialPropertyBlock& block) const;
    void ClearPropertyBlock();
    bool HasPropertyBlock() const { return !propertyBlock.IsEmpty(); }
    const MaterialProperties* Overrides() const {
        return propertyBlock.IsEmpty() ? nullptr : &propertyBlock.Values();
    }

    // Cameras draw the layers in their culling mask (bit = 1 << layer); 0 is the default layer.
    int Layer() const { return layer; }
    void SetLayer(int value) { layer = value; }
    // Within the transparent queue, larger values draw later (on top) whatever the distance.
    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int value) { sortingOrder = value; }

    // The box the drawing fills in the world, for culling and sorting; empty means "always draw".
    virtual Bounds WorldBounds() const { return Bounds(); }

    // Called by the renderer for each camera: append what to draw.
    virtual void CollectDraws(DrawList& out, const CameraView& view) = 0;
    // Streamed items only: write the geometry of `item` in world space.
    virtual void WriteStream(StreamWriter& out, const CameraView& view, const DrawItem& item) {}

protected:
    // A draw of streamed geometry with the material of slot `slot`.
    DrawItem StreamItem(const CameraView& view, const glm::vec3& center, uint32_t part, size_t slot = 0);
    // One draw per sub-mesh of `mesh`, each with its material slot (the last slot serves the sub-meshes
    // beyond), at `depth` for sorting; skinned when `jointRows` is given.
    void PushMeshDraws(DrawList& out, Mesh& mesh, const glm::mat4& model, float depth,
                       const glm::vec4* jointRows = nullptr, int jointCount = 0);

private:
    RenderRegistry* registry;
    std::vector<std::shared_ptr<Material>> materials;
    std::vector<bool> instanced;
    MaterialPropertyBlock propertyBlock;
    int layer = 0;
    int sortingOrder = 0;
};

} // namespace engine
