#include "game/match/CastBatch.h"

#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshCombiner.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/match/CharacterSkin.h"

#include <algorithm>

namespace game {
namespace {

// What a character brings to a batch: its body and the hats it shows.
struct Parts {
    engine::SkinnedMeshRenderer* body = nullptr;
    std::vector<engine::MeshRenderer*> hats;
    size_t joints = 0;
};

// The match camera sees a character a few dozen pixels tall: its body and hats draw their low-detail copies
// (same skin, parts and materials; docs/content-pipeline.md). The screens that show characters close up
// (home, the shop, the map) never fold them, so they keep the full meshes.
void UseLowDetail(CharacterSkin& skin) {
    if (engine::SkinnedMeshRenderer* body = skin.skinnedMeshRenderer.Get()) {
        if (body->GetMesh() && body->GetMesh()->LowDetail) {
            body->SetMesh(body->GetMesh()->LowDetail);
        }
    }
    if (engine::GameObject* head = skin.headTransform.Get()) {
        for (engine::MeshRenderer* hat : head->GetComponentsInChildren<engine::MeshRenderer>(true)) {
            if (hat->GetMesh() && hat->GetMesh()->LowDetail) {
                hat->SetMesh(hat->GetMesh()->LowDetail);
            }
        }
    }
}

Parts PartsOf(CharacterSkin& skin) {
    Parts parts;
    engine::SkinnedMeshRenderer* body = skin.skinnedMeshRenderer.Get();
    if (body != nullptr && body->Enabled() && body->GetMesh() && body->GetMesh()->IsSkinned()) {
        parts.body = body;
        parts.joints += body->BoneCount();
    }
    if (engine::GameObject* head = skin.headTransform.Get()) {
        // The hats shown now (a model's own hat gives way to a worn one and stays off).
        for (engine::MeshRenderer* hat : head->GetComponentsInChildren<engine::MeshRenderer>()) {
            if (hat->Enabled()) {
                parts.hats.push_back(hat);
                ++parts.joints;
            }
        }
    }
    return parts;
}

} // namespace

std::vector<CharacterSkin*> CastBatch::CurrentCast() const {
    return Owner().GetComponentsInChildren<CharacterSkin>(true);
}

bool CastBatch::CastChanged(const std::vector<CharacterSkin*>& cast) const {
    if (cast.size() != members.size()) {
        return true;
    }
    for (size_t i = 0; i < cast.size(); ++i) {
        if (members[i].skin.Get() != cast[i] || members[i].hat.Get() != cast[i]->hatObject.Get()) {
            return true;
        }
    }
    return false;
}

void CastBatch::OnLateUpdate() {
    if (CastChanged(CurrentCast())) {
        Rebuild();
    }
}

std::vector<engine::SkinnedMeshRenderer*> CastBatch::Batches() const {
    std::vector<engine::SkinnedMeshRenderer*> found;
    for (const auto& batch : batches) {
        if (batch) {
            if (auto* renderer = batch->GetComponentInChildren<engine::SkinnedMeshRenderer>(true)) {
                found.push_back(renderer);
            }
        }
    }
    return found;
}

void CastBatch::Release() {
    for (auto& batch : batches) {
        if (engine::GameObject* object = batch.Get()) {
            object->SetActive(false); // it goes at the end of the frame; its renderers stop drawing now
            engine::Object::Destroy(object);
        }
    }
    batches.clear();
    for (auto& renderer : taken) {
        if (engine::Renderable* original = renderer.Get()) {
            original->SetEnabled(true);
        }
    }
    taken.clear();
    members.clear();
}

void CastBatch::Rebuild() {
    Release();
    const std::vector<CharacterSkin*> cast = CurrentCast();
    for (CharacterSkin* skin : cast) {
        members.push_back(Member{skin, skin->hatObject.Get()});
    }
    // As few batches as the joints allow: the largest characters first, each into the first batch with room
    // (a body left alone in a batch of its own would be a draw of its own anyway).
    std::vector<Parts> folded;
    for (CharacterSkin* skin : cast) {
        UseLowDetail(*skin);
        Parts parts = PartsOf(*skin);
        if (parts.body != nullptr && parts.joints <= static_cast<size_t>(engine::ShaderProgram::MAX_JOINTS)) {
            folded.push_back(std::move(parts)); // else it draws itself
        }
    }
    std::stable_sort(folded.begin(), folded.end(),
                     [](const Parts& a, const Parts& b) { return a.joints > b.joints; });
    std::vector<std::vector<Parts>> groups;
    std::vector<size_t> groupJoints;
    for (Parts& parts : folded) {
        size_t group = 0;
        while (group < groups.size() &&
               groupJoints[group] + parts.joints > static_cast<size_t>(engine::ShaderProgram::MAX_JOINTS)) {
            ++group;
        }
        if (group == groups.size()) {
            groups.emplace_back();
            groupJoints.push_back(0);
        }
        groupJoints[group] += parts.joints;
        groups[group].push_back(std::move(parts));
    }
    for (const auto& group : groups) {
        std::vector<engine::SkinnedMeshRenderer*> bodies;
        std::vector<engine::MeshRenderer*> hats;
        std::vector<engine::Renderable*> candidates;
        for (const Parts& parts : group) {
            bodies.push_back(parts.body);
            candidates.push_back(parts.body);
            hats.insert(hats.end(), parts.hats.begin(), parts.hats.end());
            candidates.insert(candidates.end(), parts.hats.begin(), parts.hats.end());
        }
        engine::GameObject& host = Owner().CreateChild("CastBatch" + std::to_string(batches.size()));
        if (engine::MeshCombiner::Combine(host, bodies, hats) == nullptr) {
            engine::Object::Destroy(&host);
            continue;
        }
        batches.emplace_back(&host);
        for (engine::Renderable* candidate : candidates) {
            if (!candidate->Enabled()) {
                taken.emplace_back(candidate);
            }
        }
    }
}

} // namespace game
