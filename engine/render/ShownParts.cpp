/*
 * Filters a mesh's triangle list by a 64-bit mask with one bit per joint. Track takes a snapshot
 * of the mesh through Capture, which also works out which joints move each triangle. Refresh
 * compares the mask of shown joints with the one last drawn and, when it differs, rebuilds the
 * mesh's indices and submeshes from the snapshot, so hidden triangles can come back. Rework
 * restores the full list, lets the caller edit it, then captures and filters again.
 */
#include "engine/render/ShownParts.h"

#include "engine/core/GameObject.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>

namespace engine {

// Call this while the mesh holds its full list: triangles filtered out earlier would be missing
// from the snapshot.
void ShownParts::Track(SkinnedMeshRenderer& target) {
    renderer = &target;
    mesh = target.GetMesh();
    Capture();
}

void ShownParts::Capture() {
    drawn = false;
    whole.clear();
    wholeSubs.clear();
    triangleJoints.clear();
    if (mesh == nullptr) {
        return;
    }
    mesh->EnsureStreams(); // the joints below, of a combined mesh drawn already (Mesh::SetRebuild)
    whole = mesh->Indices;
    for (size_t s = 0; s < mesh->SubMeshCount(); ++s) {
        wholeSubs.push_back(mesh->GetSubMesh(s));
    }
    const size_t vertices = mesh->VertexCount();
    const bool skinned = mesh->IsSkinned() && mesh->Weights.size() == vertices;
    triangleJoints.assign(whole.size() / 3, 0);
    for (size_t t = 0; t < triangleJoints.size(); ++t) {
        uint64_t joints = 0;
        for (size_t k = 0; k < 3; ++k) {
            const uint32_t v = whole[t * 3 + k];
            if (v >= vertices || !skinned) {
                joints = ~uint64_t{0}; // not a part's: always drawn
                break;
            }
            for (int j = 0; j < 4; ++j) {
                const unsigned joint = mesh->Joints[v][j];
                if (mesh->Weights[v][j] > 0.0f) {
                    // Weights on joints 1 and 3 give the mask 10 (binary 1010). Joints from 64 up
                    // have no bit of their own, so they set every bit.
                    joints |= joint < 64 ? uint64_t{1} << joint : ~uint64_t{0};
                }
            }
        }
        triangleJoints[t] = joints;
    }
}

uint64_t ShownParts::ShownJoints() const {
    const SkinnedMeshRenderer* target = renderer.Get();
    if (target == nullptr) {
        return ~uint64_t{0};
    }
    uint64_t shown = 0;
    for (size_t j = 0; j < target->BoneCount() && j < 64; ++j) {
        const GameObject* bone = target->Bone(j);
        if (bone != nullptr && bone->ActiveInHierarchy()) {
            shown |= uint64_t{1} << j;
        }
    }
    // Joints past the renderer's bones (none in a combined mesh) count as shown.
    if (target->BoneCount() < 64) {
        // With 3 bones this sets bits 3 to 63. The check above is needed because shifting a 64-bit
        // value by 64 is undefined.
        shown |= ~uint64_t{0} << target->BoneCount();
    }
    return shown;
}

size_t ShownParts::WholeTriangles(size_t joint) const {
    if (joint >= 64) {
        return 0;
    }
    return static_cast<size_t>(
        std::count_if(triangleJoints.begin(), triangleJoints.end(),
                      [joint](uint64_t joints) { return (joints & (uint64_t{1} << joint)) != 0; }));
}

bool ShownParts::Refresh() {
    if (mesh == nullptr || renderer.Get() == nullptr || renderer->GetMesh() != mesh) {
        return false;
    }
    const uint64_t shown = ShownJoints();
    if (drawn && shown == drawnFor) {
        return false;
    }
    std::vector<uint32_t> indices;
    indices.reserve(whole.size());
    std::vector<SubMesh> subs;
    for (const SubMesh& sub : wholeSubs) {
        SubMesh kept{static_cast<uint32_t>(indices.size()), 0, sub.outlineCount};
        uint32_t keptLined = 0;
        const uint32_t end =
            std::min<uint32_t>(sub.indexStart + sub.indexCount, static_cast<uint32_t>(whole.size()));
        for (uint32_t i = sub.indexStart; i + 3 <= end; i += 3) {
            if ((triangleJoints[i / 3] & shown) == 0) {
                continue;
            }
            indices.insert(indices.end(), whole.begin() + i, whole.begin() + i + 3);
            // The outlined indices lead each submesh, and keeping the order keeps them in front.
            // With indexStart 6, indexCount 9 and outlineCount 6, the triangles at 6 and 9 are
            // outlined; if the one at 6 is hidden, 6 indices remain and the new outlineCount is 3.
            if (sub.outlineCount != SubMesh::ALL && i - sub.indexStart < sub.outlineCount) {
                keptLined += 3;
            }
        }
        kept.indexCount = static_cast<uint32_t>(indices.size()) - kept.indexStart;
        if (sub.outlineCount != SubMesh::ALL) {
            kept.outlineCount = keptLined;
        }
        subs.push_back(kept);
    }
    // Different masks can keep the same triangles; the mesh is then not marked as changed.
    const bool same = indices == mesh->Indices;
    mesh->Indices = std::move(indices);
    mesh->SubMeshes = std::move(subs);
    drawnFor = shown;
    drawn = true;
    if (!same) {
        mesh->MarkChanged();
    }
    return !same;
}

void ShownParts::Rework(const std::function<void(Mesh& whole)>& edit) {
    if (mesh == nullptr) {
        return;
    }
    // The edit has to see the full list, since Capture takes whatever the mesh holds afterwards as
    // the new whole.
    mesh->Indices = whole;
    mesh->SubMeshes = wholeSubs;
    edit(*mesh);
    mesh->MarkChanged();
    Capture();
    Refresh();
}

} // namespace engine
