#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/render/ShaderProgram.h"

namespace engine {

void SkinnedMeshRenderer::SetBones(std::vector<Handle<GameObject>> boneObjects,
                                   std::vector<glm::mat4> inverseBindMatrices) {
    bones = std::move(boneObjects);
    inverseBinds = std::move(inverseBindMatrices);
    inverseBinds.resize(bones.size(), glm::mat4(1.0f));
    jointRows.assign(bones.size() * 3, glm::vec4(0.0f));
    jointsFrame = ~0ull;
    UpdateJoints();
}

void SkinnedMeshRenderer::UpdateJoints() {
    for (size_t i = 0; i < bones.size(); ++i) {
        GameObject* bone = bones[i].Get();
        if (bone == nullptr) {
            continue; // a removed bone keeps its last pose
        }
        glm::mat4 skin = bone->GetTransform().LocalToWorld() * inverseBinds[i];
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
    const glm::mat4& model = GetTransform().LocalToWorld();
    Bounds bounds = WorldBounds();
    glm::vec3 center = bounds.Empty() ? glm::vec3(model[3]) : bounds.Center();
    float depth = glm::dot(center - view.position, view.forward);
    if (skinned) {
        PushMeshDraws(out, *mesh, model, depth, jointRows.data(),
                      static_cast<int>(std::min<size_t>(bones.size(), ShaderProgram::MAX_JOINTS)));
    } else {
        PushMeshDraws(out, *mesh, model, depth);
    }
}

} // namespace engine
