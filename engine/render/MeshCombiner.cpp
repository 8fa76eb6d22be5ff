#include "engine/render/MeshCombiner.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshMerger.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>
#include <glm/gtc/matrix_inverse.hpp>
#include <optional>

namespace engine {

std::vector<MeshRenderer*> MeshCombiner::Below(GameObject& root) {
    return root.GetComponentsInChildren<MeshRenderer>();
}

namespace {

// The part's single colour when all its sub-meshes' materials agree on one (then it can be the part's tint).
std::optional<glm::vec4> OneColor(const MeshRenderer& part, size_t subMeshes) {
    std::optional<glm::vec4> color;
    for (size_t s = 0; s < subMeshes; ++s) {
        const auto& material = part.SharedMaterial(s < part.MaterialCount() ? s : part.MaterialCount() - 1);
        if (material == nullptr || (color.has_value() && *color != material->Color())) {
            return std::nullopt;
        }
        color = material->Color();
    }
    return color;
}

} // namespace

SkinnedMeshRenderer* MeshCombiner::Combine(GameObject& host, const std::vector<MeshRenderer*>& parts,
                                           Looks looks) {
    std::vector<MeshRenderer*> taken;
    for (MeshRenderer* part : parts) {
        if (part == nullptr || !part->GetMesh() || part->GetMesh()->Indices.empty() ||
            part->HasPropertyBlock() || part->GetMesh()->IsSkinned() || part->MaterialCount() == 0 ||
            !part->Enabled()) {
            continue;
        }
        if (taken.size() == static_cast<size_t>(ShaderProgram::MAX_JOINTS)) {
            break;
        }
        taken.push_back(part);
    }
    if (taken.size() < 2) {
        return nullptr;
    }

    const glm::mat4 hostFromWorld = host.GetTransform().WorldToLocal();
    auto mesh = std::make_shared<Mesh>();
    mesh->Name = host.Name() + "Combined";
    std::vector<std::shared_ptr<Material>> materials;
    std::vector<int> partMaterials;
    std::vector<Handle<GameObject>> bones;
    std::vector<glm::mat4> inverseBinds;
    std::vector<glm::vec4> tints(taken.size(), glm::vec4(1.0f));
    // PartTints: a white copy of each material stands in for it, its colour going to the part's joint.
    std::vector<std::pair<Material*, std::shared_ptr<Material>>> whitened;
    auto white = [&whitened](const std::shared_ptr<Material>& material) {
        for (const auto& [original, copy] : whitened) {
            if (original == material.get()) {
                return copy;
            }
        }
        auto copy = material->Clone();
        copy->SetColor(glm::vec4(1.0f));
        whitened.emplace_back(material.get(), copy);
        return copy;
    };
    bool anyUv = false;
    bool anyEmission = false;
    for (MeshRenderer* part : taken) {
        anyUv = anyUv || !part->GetMesh()->Uvs.empty();
        anyEmission = anyEmission || !part->GetMesh()->Emissions.empty();
    }
    for (size_t bone = 0; bone < taken.size(); ++bone) {
        MeshRenderer& part = *taken[bone];
        Mesh& source = *part.GetMesh();
        if (source.Normals.size() != source.VertexCount()) {
            source.RecalculateNormals();
        }
        const glm::mat4 world = part.GetTransform().LocalToWorld();
        const glm::mat4 toHost = hostFromWorld * world;
        const glm::mat3 normalToHost = glm::inverseTranspose(glm::mat3(toHost));
        bones.emplace_back(&part.Owner());
        inverseBinds.push_back(glm::inverse(world) * host.GetTransform().LocalToWorld());

        const auto base = static_cast<uint32_t>(mesh->Positions.size());
        const size_t count = source.VertexCount();
        for (size_t v = 0; v < count; ++v) {
            mesh->Positions.push_back(glm::vec3(toHost * glm::vec4(source.Positions[v], 1.0f)));
            mesh->Normals.push_back(glm::normalize(normalToHost * source.Normals[v]));
            const glm::vec3 outline =
                source.OutlineNormals.size() == count ? source.OutlineNormals[v] : source.Normals[v];
            const float weight = glm::length(outline);
            const glm::vec3 turned = normalToHost * outline;
            const float turnedLength = glm::length(turned);
            mesh->OutlineNormals.push_back(turnedLength > 1e-12f ? turned * (weight / turnedLength)
                                                                 : glm::vec3(0.0f));
            mesh->Colors.push_back(source.Colors.size() == count ? source.Colors[v] : glm::vec4(1.0f));
            if (anyUv) {
                mesh->Uvs.push_back(source.Uvs.size() == count ? source.Uvs[v] : glm::vec2(0.0f));
            }
            if (anyEmission) {
                mesh->Emissions.push_back(source.Emissions.size() == count ? source.Emissions[v]
                                                                           : glm::vec4(0.0f));
            }
            mesh->Joints.emplace_back(static_cast<uint16_t>(bone), 0, 0, 0);
            mesh->Weights.emplace_back(1.0f, 0.0f, 0.0f, 0.0f);
        }
        std::optional<glm::vec4> tint;
        if (looks == Looks::PartTints) {
            tint = OneColor(part, source.SubMeshCount());
            tints[bone] = tint.value_or(glm::vec4(1.0f));
        }
        for (size_t s = 0; s < source.SubMeshCount(); ++s) {
            const SubMesh sub = source.GetSubMesh(s);
            std::shared_ptr<Material> material =
                part.SharedMaterial(s < part.MaterialCount() ? s : part.MaterialCount() - 1);
            if (tint.has_value()) {
                material = white(material);
            }
            auto found = std::find(materials.begin(), materials.end(), material);
            if (found == materials.end()) {
                materials.push_back(material);
                found = materials.end() - 1;
            }
            partMaterials.push_back(static_cast<int>(found - materials.begin()));
            const auto start = static_cast<uint32_t>(mesh->Indices.size());
            for (uint32_t i = sub.indexStart; i < sub.indexStart + sub.indexCount; ++i) {
                mesh->Indices.push_back(base + source.Indices[i]);
            }
            mesh->SubMeshes.push_back(SubMesh{start, static_cast<uint32_t>(mesh->Indices.size()) - start});
        }
    }
    MeshMerger::Result merged =
        MeshMerger::Merge(*mesh, partMaterials, materials, looks != Looks::KeepMaterials);
    mesh->MarkChanged();

    std::vector<std::shared_ptr<Material>> slots;
    for (int index : merged.materials) {
        slots.push_back(materials[static_cast<size_t>(index)]);
    }
    GameObject& holder = host.CreateChild("Combined");
    auto& renderer = holder.AddComponent<SkinnedMeshRenderer>();
    renderer.SetMesh(mesh);
    renderer.SetSharedMaterials(std::move(slots));
    renderer.SetBones(std::move(bones), std::move(inverseBinds));
    renderer.SetRootBone(&host);
    renderer.SetHideInactiveBones(true);
    for (size_t bone = 0; bone < tints.size(); ++bone) {
        renderer.SetJointTint(bone, tints[bone]);
    }
    renderer.SetLayer(taken.front()->Layer());
    for (MeshRenderer* part : taken) {
        part->SetEnabled(false);
    }
    return &renderer;
}

} // namespace engine
