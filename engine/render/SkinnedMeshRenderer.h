// Draws a mesh deformed by a skeleton: joint i of the mesh follows bone object i, relative to its pose when
// the mesh was bound (inverse bind matrix i). The bones are objects of the model's hierarchy, animated by its
// Animator, and may carry children (a hat on the face bone). The object's own transform does not move the
// mesh.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderable.h"

#include <memory>
#include <vector>

namespace engine {

class SkinnedMeshRenderer : public Renderable {
public:
    const std::shared_ptr<Mesh>& GetMesh() const { return mesh; }
    void SetMesh(std::shared_ptr<Mesh> value) { mesh = std::move(value); }

    void SetBones(std::vector<Handle<GameObject>> boneObjects, std::vector<glm::mat4> inverseBindMatrices);
    size_t BoneCount() const { return bones.size(); }
    GameObject* Bone(size_t index) const { return index < bones.size() ? bones[index].Get() : nullptr; }
    // The object the mesh's bounds follow (the skeleton's root); the renderer's own object when unset.
    void SetRootBone(GameObject* root) { rootBone = root; }
    GameObject* RootBone() const { return rootBone.Get(); }

    // The world-space skinning matrix of each joint, three rows each, as last computed (for tests and tools).
    const std::vector<glm::vec4>& JointRows() const { return jointRows; }
    void UpdateJoints();

    Bounds WorldBounds() const override;
    void CollectDraws(DrawList& out, const CameraView& view) override;

private:
    std::shared_ptr<Mesh> mesh;
    std::vector<Handle<GameObject>> bones;
    std::vector<glm::mat4> inverseBinds;
    std::vector<glm::vec4> jointRows;
    Handle<GameObject> rootBone;
    unsigned long long jointsFrame = ~0ull;
};

} // namespace engine
