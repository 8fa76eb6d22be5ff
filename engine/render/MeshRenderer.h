// Draws a mesh at its object's transform: sub-mesh i with material slot i (the last slot serves any extra
// sub-meshes). The mesh is shared (a model's meshes are loaded once); materials follow Renderable's rules.
#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/Renderable.h"

#include <memory>

namespace engine {

class MeshRenderer : public Renderable {
public:
    const std::shared_ptr<Mesh>& GetMesh() const { return mesh; }
    void SetMesh(std::shared_ptr<Mesh> value) { mesh = std::move(value); }

    Bounds WorldBounds() const override;
    void CollectDraws(DrawList& out, const CameraView& view) override;

private:
    std::shared_ptr<Mesh> mesh;
};

} // namespace engine
