/*
 * Handles what sets the player's character apart: registering as the current player of its world,
 * taking an answer and coming back after an elimination. The question's flow stays with the
 * GameControllerBase, which is told here when the player has chosen.
 */
#include "game/match/PlayerController.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Label.h"
#include "game/core/GameManager.h"
#include "game/match/AssetManager.h"
#include "game/match/CharacterSkin.h"
#include "game/match/GameControllerBase.h"

namespace game {

void PlayerController::OnCreate() {
    engine::Handle<PlayerController>& current = WorldInstance<PlayerController>::Held(Owner().GetWorld());
    current = this;
    if (nameLabel) {
        nameLabel->SetText(GameManager::PlayerName());
    }
}

void PlayerController::OnDestroy() {
    engine::Handle<PlayerController>& current = WorldInstance<PlayerController>::Held(Owner().GetWorld());
    // Clears the entry only if it is still this one, so a newer player that has taken over stays
    // registered.
    if (current.Get() == this) {
        current.Reset();
    }
}

void PlayerController::Begin() {
    Character::Begin();
}

void PlayerController::SelectAnswer(int value) {
    SelectedAnswer = value;
    facingCamera = false;
    GameControllerBase* controller = GameControllerBase::Current();
    if (controller == nullptr) {
        return;
    }
    targetPos = controller->GetAnswerPosition(value) + glm::vec3(0.0f, ANSWER_LIFT, 0.0f);
    controller->stopTimer = true;
    // If the bots are already done, this answer closes the question at once. FinishQuestion runs
    // while isAnswered still has its earlier value.
    if (controller->BotsAnswered()) {
        controller->FinishQuestion();
        isAnswered = true;
    }
}

void PlayerController::Revive() {
    engine::Transform& transform = GetTransform();
    // Must come before the resets, or a running tween would overwrite them on its next step.
    engine::TweenManager::Current().KillAll(&transform); // what is left of the elimination's shrink or rise
    transform.SetLocalScale(glm::vec3(1.0f));
    transform.SetPosition(initialPos);
    transform.SetEulerAngles(glm::vec3(0.0f, initialRotationY, 0.0f));
    // Both are moved along, so neither still points at the spot from before the elimination.
    targetPos = oldPosition = initialPos;
    if (characterSkin) {
        characterSkin->GetTransform().SetLocalPosition(glm::vec3(0.0f, REVIVED_SKIN_HEIGHT, 0.0f));
    }
    SetEliminated(false);
    SetTrigger("Idle");
    if (AssetManager* assets = AssetManager::Instance()) {
        assets->cloudParticle.Spawn(transform.Position());
    }
}

} // namespace game
