/*
 * Puts a job's model into the scene and measures it for framing. Show loads the model, thickens
 * its outlines, creates an instance at the origin and, for a character, freezes it in the idle
 * pose. Points then gathers the world positions of the active renderers' vertices, and
 * OutlineShare gives the extra room the outlines need. Both belong after Show, since they read the
 * pose and the widths it has set.
 */
#include "tools/icons/IconSubject.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/ShaderProperty.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>
#include <set>

namespace icons {
namespace {

void BoldenOutlines(const engine::Model& model) {
    static std::set<const engine::Model*> done; // models are cached and shared: once each
    // The insert reports false for a model met before; scaling its materials twice would make the
    // outlines 81 times as wide instead of 9.
    if (!done.insert(&model).second) {
        return;
    }
    int width = engine::ShaderProperty::OutlineWidth();
    for (const auto& material : model.Materials()) {
        if (material && material->HasProperty("_OtlWidth")) {
            material->SetFloat(width, material->GetFloat(width) * IconSubject::OUTLINE_SCALE);
        }
    }
}

void Pose(engine::GameObject& character, const std::string& name) {
    auto* animator = character.GetComponentInChildren<engine::Animator>();
    auto clip = animator != nullptr ? animator->FindClip(IconSubject::POSE_CLIP) : nullptr;
    if (!clip) {
        engine::Log::Warning("Icons: '" + name + "' has no " + IconSubject::POSE_CLIP +
                             " clip; showing its rest pose.");
        return;
    }
    animator->Update(0.0f); // binds the clips and enters the first state
    // The start is given as a share of the clip, not in seconds: a 2 second clip gets 0.5 / 2 =
    // 0.25. The floor of 0.001 avoids dividing by zero.
    animator->Play(IconSubject::POSE_CLIP, IconSubject::POSE_SECONDS / std::max(clip->duration, 1e-3f));
    animator->SetSpeed(0.0f); // held there on every later frame
    // Applies the held pose at once, so Points can measure it without waiting for a frame.
    animator->Update(0.0f);
}

void AddSkinned(const engine::SkinnedMeshRenderer& renderer, std::vector<glm::vec3>& out) {
    const engine::Mesh& mesh = *renderer.GetMesh();
    const std::vector<glm::vec4>& rows = renderer.JointRows();
    // Each joint owns three rows of a 3x4 matrix; a row's dot product with (x, y, z, 1) gives one
    // coordinate.
    size_t joints = rows.size() / 3;
    for (size_t v = 0; v < mesh.Positions.size(); ++v) {
        glm::vec4 p(mesh.Positions[v], 1.0f);
        glm::vec3 sum(0.0f);
        for (int k = 0; k < 4; ++k) {
            float weight = mesh.Weights[v][k];
            size_t joint = mesh.Joints[v][k];
            if (weight > 0.0f && joint < joints) {
                // Weights of 0.75 and 0.25 on joints that carry the vertex to y = 1 and y = 2 give
                // y = 1.25.
                sum += weight * glm::vec3(glm::dot(rows[joint * 3], p), glm::dot(rows[joint * 3 + 1], p),
                                          glm::dot(rows[joint * 3 + 2], p));
            }
        }
        out.push_back(sum);
    }
}

void AddRigid(const engine::Mesh& mesh, const glm::mat4& toWorld, std::vector<glm::vec3>& out) {
    for (const glm::vec3& p : mesh.Positions) {
        out.push_back(glm::vec3(toWorld * glm::vec4(p, 1.0f)));
    }
}

} // namespace

engine::GameObject* IconSubject::Show(const IconJob& job, std::string& error) {
    auto model = engine::Model::Load(job.modelResource);
    if (!model) {
        error = "the model '" + job.modelResource + "' does not load";
        return nullptr;
    }
    BoldenOutlines(*model);
    engine::GameObject& root = model->Instantiate(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (job.kind == IconKind::Character) {
        Pose(root, job.name);
    }
    return &root;
}

std::vector<glm::vec3> IconSubject::Points(const engine::GameObject& root) {
    std::vector<glm::vec3> points;
    for (auto* skinned : root.GetComponentsInChildren<engine::SkinnedMeshRenderer>()) {
        if (!skinned->IsActiveAndEnabled() || !skinned->GetMesh()) {
            continue;
        }
        if (skinned->GetMesh()->IsSkinned() && skinned->BoneCount() > 0) {
            // The joint rows must match the current pose before AddSkinned reads them.
            skinned->UpdateJoints();
            AddSkinned(*skinned, points);
        } else {
            // Without skin data or bones there are no joints to blend, so the object's own
            // transform places the mesh.
            AddRigid(*skinned->GetMesh(), skinned->GetTransform().LocalToWorld(), points);
        }
    }
    for (auto* rigid : root.GetComponentsInChildren<engine::MeshRenderer>()) {
        if (rigid->IsActiveAndEnabled() && rigid->GetMesh()) {
            AddRigid(*rigid->GetMesh(), rigid->GetTransform().LocalToWorld(), points);
        }
    }
    return points;
}

float IconSubject::OutlineShare(const engine::GameObject& root) {
    int width = engine::ShaderProperty::OutlineWidth();
    float widest = 0.0f;
    for (auto* renderer : root.GetComponentsInChildren<engine::Renderable>()) {
        for (const auto& material : renderer->SharedMaterials()) {
            if (material && material->HasProperty("_OtlWidth")) {
                widest = std::max(widest, material->GetFloat(width));
            }
        }
    }
    // A width that draws 18 pixels at a reference height of 720 would give 0.025, whatever size
    // the picture is.
    return widest * engine::BuiltinShaders::OUTLINE_PIXELS_PER_UNIT /
           engine::BuiltinShaders::OUTLINE_REFERENCE_HEIGHT;
}

} // namespace icons
