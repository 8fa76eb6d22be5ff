/*
 * Turns the bones' transforms into skinning rows and queues the mesh's draws with them. SetBones
 * sizes the per-joint arrays, which share one index, and UpdateJoints fills the rows and hidden
 * flags. CollectDraws calls UpdateJoints only when the view's frame number differs from the last
 * one, so several views of a frame share one pose. The draws receive pointers into the row and
 * tint arrays, so these must not be resized while the draws are in use.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/render/ShaderProgram.h"

namespace engine {

void SkinnedMeshRenderer::SetBones(std::vector<Handle<GameObject>> boneObjects,
                                   std::vector<glm::mat4> inverseBindMatrices) {
    bones = std::move(boneObjects);
    inverseBinds = std::move(inverseBindMatrices);
    // Missing matrices become identity and surplus ones are dropped, so each bone has exactly one.
    inverseBinds.resize(bones.size(), glm::mat4(1.0f));
    jointRows.assign(bones.size() * 3, glm::vec4(0.0f));
    // Resized, not reassigned: tints already set for joints that remain are kept.
    jointTints.resize(bones.size(), glm::vec4(1.0f));
    hiddenJoints.assign(bones.size(), 0);
    hiddenCount = 0;
    jointsFrame = ~0ull;
    UpdateJoints();
}

int SkinnedMeshRenderer::BoneIndex(const GameObject& bone) const {
    for (size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].Get() == &bone) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Has an effect only after SetBones has made room for the joint; an index past the last joint is
// ignored.
void SkinnedMeshRenderer::SetJointTint(size_t joint, const glm::vec4& tint) {
    if (jointTints.size() < bones.size()) {
        jointTints.resize(bones.size(), glm::vec4(1.0f));
    }
    if (joint < jointTints.size()) {
        jointTints[joint] = tint;
    }
}

bool SkinnedMeshRenderer::JointHidden(size_t joint) const {
    return joint < hiddenJoints.size() && hiddenJoints[joint] != 0;
}

void SkinnedMeshRenderer::UpdateJoints() {
    // Removed bones are skipped below and not counted, so this reaches the number of bones only
    // when each one exists and is hidden.
    hiddenCount = 0;
    for (size_t i = 0; i < bones.size(); ++i) {
        GameObject* bone = bones[i].Get();
        if (bone == nullptr) {
            continue; // a removed bone keeps its last pose
        }
        const glm::mat4& world = bone->GetTransform().LocalToWorld();
        const bool hidden = hideInactiveBones && !bone->ActiveInHierarchy();
        hiddenJoints[i] = hidden ? 1 : 0;
        if (hidden) {
            // Every vertex of the joint on one point: its triangles and their outline cover no pixel.
            ++hiddenCount;
            // With zeros in front, the vertex position drops out: a bone at (2, 5, 1) puts every
            // vertex at (2, 5, 1).
            jointRows[i * 3] = glm::vec4(0.0f, 0.0f, 0.0f, world[3].x);
            jointRows[i * 3 + 1] = glm::vec4(0.0f, 0.0f, 0.0f, world[3].y);
            jointRows[i * 3 + 2] = glm::vec4(0.0f, 0.0f, 0.0f, world[3].z);
            continue;
        }
        glm::mat4 skin = world * inverseBinds[i];
        // glm indexes matrices by column, so the transpose makes each row available as one vec4.
        // The fourth row is (0, 0, 0, 1) for an affine transform and is not kept.
        glm::mat4 rows = glm::transpose(skin);
        jointRows[i * 3] = rows[0];
        jointRows[i * 3 + 1] = rows[1];
        jointRows[i * 3 + 2] = rows[2];
    }
}

Bounds SkinnedMeshRenderer::WorldBounds() const {
    if (!mesh) {
        return Bounds();
    }
    const GameObject* root = rootBone.Get() != nullptr ? rootBone.Get() : &Owner();
    Bounds bounds = mesh->GetBounds().Transformed(root->GetTransform().LocalToWorld());
    // Animation moves the skin around its bind pose: leave room for that.
    bounds.Expand(glm::length(bounds.Size()) * 0.5f);
    return bounds;
}

void SkinnedMeshRenderer::CollectDraws(DrawList& out, const CameraView& view) {
    if (!mesh || mesh->Indices.empty() || MaterialCount() == 0) {
        return;
    }
    if (jointsFrame != view.frame) {
        UpdateJoints();
        jointsFrame = view.frame;
    }
    bool skinned = mesh->IsSkinned() && !bones.empty();
    if (skinned && hiddenCount == bones.size()) {
        return; // every part is switched off
    }
    const glm::mat4& model = GetTransform().LocalToWorld();
    Bounds bounds = WorldBounds();
    glm::vec3 center = bounds.Empty() ? glm::vec3(model[3]) : bounds.Center();
    float depth = glm::dot(center - view.position, view.forward);
    if (skinned) {
        // Marks where this renderer's draws begin, so that entries already in the list keep their
        // own tints.
        const size_t first = out.size();
        PushMeshDraws(out, *mesh, model, depth, jointRows.data(),
                      static_cast<int>(std::min<size_t>(bones.size(), ShaderProgram::MAX_JOINTS)));
        for (size_t i = first; i < out.size(); ++i) {
            out[i].jointTints = jointTints.data();
        }
    } else {
        PushMeshDraws(out, *mesh, model, depth);
    }
}

} // namespace engine
