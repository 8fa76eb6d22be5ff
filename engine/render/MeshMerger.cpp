/*
 * Cuts a mesh's draws by joining sub-meshes whose materials are the same or differ only in colour,
 * glow and line width. Merge first sorts the parts into groups, then makes sure the vertex streams
 * it writes to are full length, and finally builds a new index list group by group. A group on one
 * material keeps that material; a mixed group has its looks written into the vertices and gets a
 * neutral clone appended to the caller's list. The result gives each new sub-mesh's index into
 * that list.
 */
#include "engine/render/MeshMerger.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ShaderProperty.h"

#include <algorithm>

namespace engine {
namespace {

// The properties baked into the vertices; all others must match for two parts to share a draw.
bool IsBaked(int id) {
    return id == ShaderProperty::Color() || id == ShaderProperty::Emission() ||
           id == ShaderProperty::OutlineWidth();
}

// Compares the two lists regardless of their order, leaving the baked properties out.
template <class T>
bool SameUnbaked(const std::vector<std::pair<int, T>>& a, const std::vector<std::pair<int, T>>& b) {
    auto count = [](const std::vector<std::pair<int, T>>& list) {
        return std::count_if(list.begin(), list.end(),
                             [](const auto& entry) { return !IsBaked(entry.first); });
    };
    // With equal counts, looking up a's entries in b is enough. Without this check, a property
    // that only b has would go unnoticed.
    if (count(a) != count(b)) {
        return false;
    }
    for (const auto& [id, value] : a) {
        if (IsBaked(id)) {
            continue;
        }
        auto it =
            std::find_if(b.begin(), b.end(), [id = id](const auto& entry) { return entry.first == id; });
        if (it == b.end() || !(it->second == value)) {
            return false;
        }
    }
    return true;
}

// A red and a blue material that agree in all else pass; a different texture, shader or queue
// keeps the parts in separate draws.
bool Compatible(const Material& a, const Material& b) {
    return a.GetShader() == b.GetShader() && a.GetRenderQueue() == b.GetRenderQueue() &&
           SameUnbaked(a.Values().Colors(), b.Values().Colors()) &&
           SameUnbaked(a.Values().Floats(), b.Values().Floats()) &&
           SameUnbaked(a.Values().Textures(), b.Values().Textures());
}

} // namespace

// Joining parts changes the order in which their triangles are drawn, which blended surfaces
// depend on, so the transparent queue and those above it are refused.
bool MeshMerger::CanMerge(const Material& material) {
    const std::string& shader = material.GetShader()->Name();
    return (shader == "Toon" || shader == "Unlit") && material.GetRenderQueue() < RenderQueue::TRANSPARENT;
}

MeshMerger::Result MeshMerger::Merge(Mesh& mesh, const std::vector<int>& partMaterials,
                                     std::vector<std::shared_ptr<Material>>& materials, bool bakeLooks) {
    Result result;
    result.materials = partMaterials;
    const size_t parts = mesh.SubMeshCount();
    if (parts < 2 || partMaterials.size() != parts) {
        return result;
    }
    auto materialOf = [&materials](int index) -> Material* {
        // An index out of range gives null, which leaves that part in a group of its own.
        return index >= 0 && static_cast<size_t>(index) < materials.size() ? materials[index].get() : nullptr;
    };

    // Groups in the order of their first part; a part that cannot merge is a group of its own.
    std::vector<std::vector<size_t>> groups;
    for (size_t part = 0; part < parts; ++part) {
        Material* material = materialOf(partMaterials[part]);
        bool placed = false;
        if (material != nullptr && CanMerge(*material)) {
            for (auto& group : groups) {
                Material* first = materialOf(partMaterials[group.front()]);
                // Parts on the same index join even with bakeLooks off, since nothing needs
                // baking. With materials 0, 1, 0 and no baking the groups are parts {0, 2} and
                // {1}.
                const bool same = partMaterials[group.front()] == partMaterials[part];
                if (first != nullptr && CanMerge(*first) &&
                    (same || (bakeLooks && Compatible(*first, *material)))) {
                    group.push_back(part);
                    placed = true;
                    break;
                }
            }
        }
        if (!placed) {
            groups.push_back({part});
        }
    }
    // No group gained a second part, so the mesh and the material list are left as they came.
    if (groups.size() == parts) {
        return result;
    }

    const size_t vertices = mesh.VertexCount();
    // The bake below writes these streams by vertex index, so each must have one value per vertex.
    // The plain normals are completed first because the outline normals are computed after them.
    if (mesh.OutlineNormals.size() != vertices) {
        if (mesh.Normals.size() != vertices) {
            mesh.RecalculateNormals();
        }
        mesh.ComputeOutlineNormals();
    }
    // White is neutral here: the bake multiplies the material's colour into it.
    if (mesh.Colors.size() != vertices) {
        mesh.Colors.assign(vertices, glm::vec4(1.0f));
    }
    bool anyEmission = false;
    for (const auto& group : groups) {
        for (size_t part : group) {
            // The size test comes first because a part without a material sits alone in its group,
            // while members of larger groups are known to have one.
            if (group.size() > 1 &&
                glm::vec3(materialOf(partMaterials[part])->GetColor(ShaderProperty::Emission())) !=
                    glm::vec3(0.0f)) {
                anyEmission = true;
            }
        }
    }
    // The stream is added only when a joined part glows, and starts at zero because glow is added
    // to it.
    if (anyEmission && mesh.Emissions.size() != vertices) {
        mesh.Emissions.assign(vertices, glm::vec4(0.0f));
    }

    // Every vertex belongs to the part whose triangles use it (the importer gives each part its own).
    std::vector<uint32_t> newIndices;
    newIndices.reserve(mesh.Indices.size());
    std::vector<SubMesh> newSubMeshes;
    std::vector<int> newMaterials;
    // Triangles share vertices, so this marks the ones already done; otherwise a colour or line
    // weight would be multiplied in once per triangle using the vertex.
    std::vector<uint8_t> baked(vertices, 0);
    for (const auto& group : groups) {
        const auto start = static_cast<uint32_t>(newIndices.size());
        for (size_t part : group) {
            // Sub-mesh ranges refer to the old index list, which therefore stays in place until
            // all groups are done.
            SubMesh sub = mesh.GetSubMesh(part);
            newIndices.insert(newIndices.end(), mesh.Indices.begin() + sub.indexStart,
                              mesh.Indices.begin() + sub.indexStart + sub.indexCount);
        }
        newSubMeshes.push_back(SubMesh{start, static_cast<uint32_t>(newIndices.size()) - start});
        const bool oneMaterial = std::all_of(group.begin(), group.end(), [&](size_t part) {
            return partMaterials[part] == partMaterials[group.front()];
        });
        if (oneMaterial) {
            // Parts on one material (tiles tinted together): a sub-mesh on that very material, nothing baked.
            newMaterials.push_back(partMaterials[group.front()]);
            // Counts parts, not groups: three joined parts add 3, a part left alone adds nothing.
            result.mergedParts += group.size() > 1 ? static_cast<int>(group.size()) : 0;
            continue;
        }
        float widest = 0.0f;
        for (size_t part : group) {
            widest =
                std::max(widest, materialOf(partMaterials[part])->GetFloat(ShaderProperty::OutlineWidth()));
        }
        for (size_t part : group) {
            const Material& material = *materialOf(partMaterials[part]);
            const glm::vec4 color = material.Color();
            const glm::vec4 glow = material.GetColor(ShaderProperty::Emission());
            // The line width becomes a share of the group's widest, scaling the outline normal.
            // Widths 2 and 4 give weights 0.5 and 1, and the merged material's width of 4 brings
            // back 2 and 4. If all are zero, the weight is zero and no division takes place.
            const float weight =
                widest > 0.0f ? material.GetFloat(ShaderProperty::OutlineWidth()) / widest : 0.0f;
            SubMesh sub = mesh.GetSubMesh(part);
            for (uint32_t i = sub.indexStart; i < sub.indexStart + sub.indexCount; ++i) {
                uint32_t v = mesh.Indices[i];
                if (v >= vertices || baked[v] != 0) {
                    continue;
                }
                baked[v] = 1;
                mesh.Colors[v] *= color;
                if (!mesh.Emissions.empty()) {
                    mesh.Emissions[v] += glm::vec4(glm::vec3(glow), 0.0f); // over a glow baked before
                }
                mesh.OutlineNormals[v] *= weight;
            }
        }
        // Any member could serve as the template, as the unbaked properties agree. Colour and glow
        // are reset because the vertices now carry them and would otherwise have them applied
        // twice.
        auto merged = materialOf(partMaterials[group.front()])->Clone();
        merged->SetName(mesh.Name.empty() ? "Merged" : mesh.Name);
        merged->SetColor(ShaderProperty::Color(), glm::vec4(1.0f));
        merged->SetColor(ShaderProperty::Emission(), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
        merged->SetFloat(ShaderProperty::OutlineWidth(), widest);
        // Appending keeps the indices in partMaterials valid for the groups still to come.
        materials.push_back(std::move(merged));
        newMaterials.push_back(static_cast<int>(materials.size()) - 1);
        result.mergedParts += static_cast<int>(group.size());
    }
    mesh.Indices = std::move(newIndices);
    mesh.SubMeshes = std::move(newSubMeshes);
    mesh.GroupOutlinedFirst(); // parts baked without a line stay out of the outline pass
    mesh.MarkChanged();
    result.materials = std::move(newMaterials);
    return result;
}

} // namespace engine
