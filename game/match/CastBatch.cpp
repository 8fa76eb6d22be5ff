#include "game/match/CastBatch.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshCombiner.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/match/CharacterSkin.h"

namespace game {
namespace {

// What a character brings to a batch: its body and the hats it shows.
struct Parts {
    engine::SkinnedMeshRenderer* body = nullptr;
    std::vector<engine::MeshRenderer*> hats;
    size_t joints = 0;
};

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
    // Characters in row order, as many to a batch as its joints allow.
    std::vector<std::vector<Parts>> groups;
    size_t joints = 0;
    for (CharacterSkin* skin : cast) {
        Parts parts = PartsOf(*skin);
        if (parts.body == nullptr || parts.joints > static_cast<size_t>(engine::ShaderProgram::MAX_JOINTS)) {
            continue; // it draws itself
        }
        if (groups.empty() ||
            joints + parts.joints > static_cast<size_t>(engine::ShaderProgram::MAX_JOINTS)) {
            groups.emplace_back();
            joints = 0;
        }
        joints += parts.joints;
        groups.back().push_back(std::move(parts));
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
