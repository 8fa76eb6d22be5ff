/*
 * Looks up the parts of a character model once and keeps them as handles, which the other methods
 * then work through. Attach has to come first: with its handles empty, SetHat hangs no hat and
 * SetOutlineWidth returns at once. The hat recorded here is also what CastBatch compares to notice
 * a change.
 */
#include "game/match/CharacterSkin.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace game {

// Calling it again on the same model reuses the component and looks the parts up afresh.
CharacterSkin& CharacterSkin::Attach(engine::GameObject& modelRoot) {
    auto* skin = modelRoot.GetComponent<CharacterSkin>();
    if (skin == nullptr) {
        skin = &modelRoot.AddComponent<CharacterSkin>();
    }
    skin->headTransform = modelRoot.FindChild(HEAD_PATH);
    if (!skin->headTransform) {
        engine::Log::Warning("Character model '" + modelRoot.Name() + "' has no hat bone.");
    } else {
        skin->defaultHatObject = skin->headTransform->FindChild("DefaultHat");
    }
    skin->animator = modelRoot.GetComponentInChildren<engine::Animator>();
    skin->skinnedMeshRenderer = modelRoot.GetComponentInChildren<engine::SkinnedMeshRenderer>();
    return *skin;
}

void CharacterSkin::SetHat(const engine::Model& hat, bool isPlayer) {
    if (defaultHatObject) {
        defaultHatObject->SetActive(false);
    }
    if (!headTransform) {
        return;
    }
    engine::GameObject& worn = hat.Instantiate(headTransform.Get());
    // Clears whatever offset and turn the hat's root came with, so it sits exactly on the bone;
    // the quaternion lists w first, making it the identity.
    worn.GetTransform().SetLocalPosition(glm::vec3(0.0f));
    worn.GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    hatObject = &worn;
    if (isPlayer) {
        if (auto* renderer = worn.GetComponentInChildren<engine::MeshRenderer>()) {
            renderer->GetMaterial().SetFloat("_OtlWidth", PLAYER_OUTLINE);
        }
    }
}

void CharacterSkin::SetOutlineWidth(float width) {
    if (!skinnedMeshRenderer) {
        return;
    }
    // The body is one mesh with a material per part; the parts drawn without a line (eyes, mouths) keep none.
    for (size_t i = 0; i < skinnedMeshRenderer->MaterialCount(); ++i) {
        // The shared material is only read, to pick the parts with a width above zero; the change
        // goes to the body's own material.
        const std::shared_ptr<engine::Material> shared = skinnedMeshRenderer->SharedMaterial(i);
        if (shared != nullptr && shared->GetFloat("_OtlWidth") > 0.0f) {
            skinnedMeshRenderer->GetMaterial(i).SetFloat("_OtlWidth", width);
        }
    }
}

} // namespace game
