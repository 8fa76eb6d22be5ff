// Draws a mesh deformed by a skeleton: joint i of the mesh follows bone object i, relative to its pose when
// the mesh was bound (inverse bind matrix i). The bones are objects of the model's hierarchy, animated by its
// Animator, and may carry children (a hat on the face bone). The object's own transform does not move the
// mesh.
//
// Each joint also has a tint (white unless set) that the shader multiplies into the colour of the vertices
// it moves: a mesh combined from many parts (MeshCombiner, one bone per part) tints each part on its own in
// one draw. With HideInactiveBones set, a joint whose bone object is switched off is shrunk to a point, so
// its part draws nothing (a combined part hides as the object it came from does); the renderer draws nothing
// at all once every joint is hidden.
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

    // The joint of a bone object, or -1.
    int BoneIndex(const GameObject& bone) const;

    void SetJointTint(size_t joint, const glm::vec4& tint);
    glm::vec4 JointTint(size_t joint) const {
        return joint < jointTints.size() ? jointTints[joint] : glm::vec4(1.0f);
    }
    void SetHideInactiveBones(bool hide) { hideInactiveBones = hide; }
    bool HidesInactiveBones() const { return hideInactiveBones; }

    // The world-space skinning matrix of each joint, three rows each, as last computed (for tests and tools).
    const std::vector<glm::vec4>& JointRows() const { return jointRows; }
    // Whether the last UpdateJoints hid that joint (its bone switched off, HideInactiveBones set).
    bool JointHidden(size_t joint) const;
    void UpdateJoints();

    Bounds WorldBounds() const override;
    void CollectDraws(DrawList& out, const CameraView& view) override;

private:
    std::shared_ptr<Mesh> mesh;
    std::vector<Handle<GameObject>> bones;
    std::vector<glm::mat4> inverseBinds;
    std::vector<glm::vec4> jointRows;
    std::vector<glm::vec4> jointTints;
    std::vector<uint8_t> hiddenJoints;
    size_t hiddenCount = 0;
    bool hideInactiveBones = false;
    Handle<GameObject> rootBone;
    unsigned long long jointsFrame = ~0ull;
};

} // namespace engine
