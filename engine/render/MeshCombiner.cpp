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

namespace {

// The part's single colour when all its sub-meshes' materials agree on one (then it can be the part's tint).
std::optional<glm::vec4> OneColor(const Renderable& part, size_t subMeshes) {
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

// One renderer going into the combined mesh: a rigid part (one joint, its object) or a skin (its joints).
struct Source {
    Renderable* renderer = nullptr;
    std::shared_ptr<Mesh> mesh;
    SkinnedMeshRenderer* skin = nullptr;
};

// How a part's vertices go into the combined mesh: what the streams are made from, kept so the combined
// mesh can make them again after letting them go (Mesh::SetRebuild).
struct PartStreams {
    std::shared_ptr<Mesh> mesh;
    glm::mat4 toHost{1.0f}; // a rigid part's place in the host's space (a skin stays in its bind space)
    bool skinned = false;
    uint16_t firstJoint = 0;
};

// The parts' streams, indices and sub-meshes, one after the other, as the combined mesh holds them before
// the merge.
void FillStreams(const std::vector<PartStreams>& parts, bool anyUv, bool anyEmission, Mesh& mesh) {
    // At their final size from the start: a stream grown by appending holds up to twice its vertices for a
    // moment, and the arena's are among the largest blocks a match builds.
    size_t vertices = 0;
    size_t indices = 0;
    for (const PartStreams& part : parts) {
        part.mesh->EnsureStreams(); // a part that is itself made again (none of the game's are)
        vertices += part.mesh->VertexCount();
        indices += part.mesh->Indices.size();
    }
    mesh.Positions.reserve(vertices);
    mesh.Normals.reserve(vertices);
    mesh.OutlineNormals.reserve(vertices);
    mesh.Colors.reserve(vertices);
    mesh.Uvs.reserve(anyUv ? vertices : 0);
    mesh.Emissions.reserve(anyEmission ? vertices : 0);
    mesh.Joints.reserve(vertices);
    mesh.Weights.reserve(vertices);
    mesh.Indices.reserve(indices);
    for (const PartStreams& part : parts) {
        Mesh& source = *part.mesh;
        const glm::mat3 normalToHost = glm::inverseTranspose(glm::mat3(part.toHost));
        const auto base = static_cast<uint32_t>(mesh.Positions.size());
        const size_t count = source.VertexCount();
        for (size_t v = 0; v < count; ++v) {
            mesh.Positions.push_back(glm::vec3(part.toHost * glm::vec4(source.Positions[v], 1.0f)));
            mesh.Normals.push_back(part.skinned ? source.Normals[v]
                                                : glm::normalize(normalToHost * source.Normals[v]));
            const glm::vec3 outline =
                source.OutlineNormals.size() == count ? source.OutlineNormals[v] : source.Normals[v];
            const float weight = glm::length(outline);
            const glm::vec3 turned = normalToHost * outline;
            const float turnedLength = glm::length(turned);
            mesh.OutlineNormals.push_back(turnedLength > 1e-12f ? turned * (weight / turnedLength)
                                                                : glm::vec3(0.0f));
            mesh.Colors.push_back(source.Colors.size() == count ? source.Colors[v] : glm::vec4(1.0f));
            if (anyUv) {
                mesh.Uvs.push_back(source.Uvs.size() == count ? source.Uvs[v] : glm::vec2(0.0f));
            }
            if (anyEmission) {
                mesh.Emissions.push_back(source.Emissions.size() == count ? source.Emissions[v]
                                                                          : glm::vec4(0.0f));
            }
            if (part.skinned) {
                const auto joints = source.Joints[v];
                const uint16_t first = part.firstJoint;
                mesh.Joints.emplace_back(joints.x + first, joints.y + first, joints.z + first,
                                         joints.w + first);
                mesh.Weights.push_back(source.Weights[v]);
            } else {
                mesh.Joints.emplace_back(part.firstJoint, 0, 0, 0);
                mesh.Weights.emplace_back(1.0f, 0.0f, 0.0f, 0.0f);
            }
        }
        for (size_t s = 0; s < source.SubMeshCount(); ++s) {
            const SubMesh sub = source.GetSubMesh(s);
            const auto start = static_cast<uint32_t>(mesh.Indices.size());
            for (uint32_t i = sub.indexStart; i < sub.indexStart + sub.indexCount; ++i) {
                mesh.Indices.push_back(base + source.Indices[i]);
            }
            mesh.SubMeshes.push_back(SubMesh{start, static_cast<uint32_t>(mesh.Indices.size()) - start});
        }
    }
}

bool Combinable(const Renderable& part, const std::shared_ptr<Mesh>& mesh) {
    return mesh && !mesh->Indices.empty() && !part.HasPropertyBlock() && part.MaterialCount() > 0 &&
           part.Enabled();
}

} // namespace

std::vector<MeshRenderer*> MeshCombiner::Below(GameObject& root) {
    return root.GetComponentsInChildren<MeshRenderer>();
}

SkinnedMeshRenderer* MeshCombiner::Combine(GameObject& host, const std::vector<MeshRenderer*>& parts,
                                           Looks looks) {
    return Combine(host, {}, parts, looks);
}

SkinnedMeshRenderer* MeshCombiner::Combine(GameObject& host, const std::vector<SkinnedMeshRenderer*>& skins,
                                           const std::vector<MeshRenderer*>& parts, Looks looks) {
    std::vector<Source> taken;
    size_t jointCount = 0;
    for (SkinnedMeshRenderer* skin : skins) {
        if (skin == nullptr || !Combinable(*skin, skin->GetMesh()) || !skin->GetMesh()->IsSkinned() ||
            skin->BoneCount() == 0 || jointCount + skin->BoneCount() > ShaderProgram::MAX_JOINTS) {
            continue;
        }
        taken.push_back(Source{skin, skin->GetMesh(), skin});
        jointCount += skin->BoneCount();
    }
    for (MeshRenderer* part : parts) {
        if (part == nullptr || !Combinable(*part, part->GetMesh()) || part->GetMesh()->IsSkinned()) {
            continue;
        }
        if (jointCount == static_cast<size_t>(ShaderProgram::MAX_JOINTS)) {
            break;
        }
        taken.push_back(Source{part, part->GetMesh(), nullptr});
        ++jointCount;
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
    std::vector<glm::vec4> tints;
    float reach = 0.0f; // how far a skin's vertices reach from its bones
    // PartTints: a white copy of each material stands in for it, its colour going to the part's joints.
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
    for (const Source& part : taken) {
        part.mesh->EnsureStreams(); // a part that is itself made again (none of the game's are)
        anyUv = anyUv || !part.mesh->Uvs.empty();
        anyEmission = anyEmission || !part.mesh->Emissions.empty();
    }
    std::vector<PartStreams> streams;
    for (const Source& part : taken) {
        Mesh& source = *part.mesh;
        if (source.Normals.size() != source.VertexCount()) {
            source.RecalculateNormals();
        }
        const auto firstJoint = static_cast<uint16_t>(bones.size());
        glm::mat4 toHost(1.0f);
        if (part.skin != nullptr) {
            // The skin's vertices stay in its bind space, its joints follow its own bones.
            for (size_t j = 0; j < part.skin->BoneCount(); ++j) {
                bones.emplace_back(part.skin->Bone(j));
                inverseBinds.push_back(j < part.skin->InverseBinds().size() ? part.skin->InverseBinds()[j]
                                                                            : glm::mat4(1.0f));
            }
            const GameObject* root =
                part.skin->RootBone() != nullptr ? part.skin->RootBone() : &part.skin->Owner();
            reach = std::max(
                reach,
                glm::length(source.GetBounds().Transformed(root->GetTransform().LocalToWorld()).Size()) *
                    0.5f);
        } else {
            const glm::mat4 world = part.renderer->GetTransform().LocalToWorld();
            toHost = hostFromWorld * world;
            bones.emplace_back(&part.renderer->Owner());
            inverseBinds.push_back(glm::inverse(world) * host.GetTransform().LocalToWorld());
        }
        std::optional<glm::vec4> tint;
        if (looks == Looks::PartTints) {
            tint = OneColor(*part.renderer, source.SubMeshCount());
        }
        tints.resize(bones.size(), tint.value_or(glm::vec4(1.0f)));
        streams.push_back(PartStreams{part.mesh, toHost, part.skin != nullptr, firstJoint});
        for (size_t s = 0; s < source.SubMeshCount(); ++s) {
            const Renderable& renderer = *part.renderer;
            std::shared_ptr<Material> material =
                renderer.SharedMaterial(s < renderer.MaterialCount() ? s : renderer.MaterialCount() - 1);
            if (tint.has_value()) {
                material = white(material);
            }
            auto found = std::find(materials.begin(), materials.end(), material);
            if (found == materials.end()) {
                materials.push_back(material);
                found = materials.end() - 1;
            }
            partMaterials.push_back(static_cast<int>(found - materials.begin()));
        }
    }
    FillStreams(streams, anyUv, anyEmission, *mesh);
    // The merge bakes the materials' looks as they are now: copies of them make the same streams again.
    std::vector<std::shared_ptr<Material>> looksNow;
    for (const auto& material : materials) {
        looksNow.push_back(material->Clone());
    }
    MeshMerger::Result merged =
        MeshMerger::Merge(*mesh, partMaterials, materials, looks != Looks::KeepMaterials);
    mesh->MarkChanged();
    mesh->TrimToSize(); // kept as long as its holder
    // Once the driver has them nothing reads these streams: they go after each upload, made again from the
    // parts' meshes (which the resource cache and the switched-off originals keep anyway) when a new context
    // or another renderer needs them. The indices stay, for ShownParts and the cuts made at build time.
    const bool bake = looks != Looks::KeepMaterials;
    mesh->SetRebuild([streams = std::move(streams), partMaterials, looksNow = std::move(looksNow), anyUv,
                      anyEmission, bake](Mesh& made) {
        FillStreams(streams, anyUv, anyEmission, made);
        std::vector<std::shared_ptr<Material>> copies = looksNow;
        MeshMerger::Merge(made, partMaterials, copies, bake);
    });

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
    if (!skins.empty()) {
        renderer.SetBoundsFromBones(reach); // skins go their own ways, away from where they were bound
    }
    for (size_t joint = 0; joint < tints.size(); ++joint) {
        renderer.SetJointTint(joint, tints[joint]);
    }
    renderer.SetLayer(taken.front().renderer->Layer());
    for (const Source& part : taken) {
        part.renderer->SetEnabled(false);
    }
    return &renderer;
}

} // namespace engine
