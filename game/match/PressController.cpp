/*
 * Sends the press over the wrong areas and starts the characters' smash. Fire runs StartPressing
 * first, which gives this press the first wrong area and short-lived copies the others. PressAt
 * then queues the slide, strike, sound and return in one go, and the return leads to initialPos,
 * which OnCreate records.
 */
#include "game/match/PressController.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "game/match/AnswerArea.h"
#include "game/match/Character.h"
#include "game/match/MatchSound.h"

namespace game {

void PressController::OnCreate() {
    initialPos = GetTransform().Position();
}

void PressController::Fire(int correctAnswer, const std::vector<Character*>& characters) {
    StartPressing(correctAnswer);
    for (Character* character : characters) {
        if (character != nullptr) {
            character->StartSmash();
        }
    }
}

void PressController::StartPressing(int correctAnswer) {
    std::vector<AnswerArea*> wrong = WrongAreas(correctAnswer);
    // Without areas to ask, correct answer 0 sends the press to x 1.45 and any other value sends
    // it to -1.45.
    if (wrong.empty()) {
        // No arena to ask: the other area of the two.
        PressAt(correctAnswer != 0 ? -TARGET_X : TARGET_X, TARGET_Z, true);
        return;
    }
    const glm::vec3 first = wrong.front()->GetTransform().Position();
    PressAt(first.x, first.z, true);
    for (size_t i = 1; i < wrong.size(); ++i) {
        // A copy stays 4 + 1 + 0.5 = 5.5 s, long enough to slide back first, and it moves without
        // sound so that one squish is heard.
        if (auto* copy = static_cast<PressController*>(MakeCopy(RETURN_DELAY + RETURN_TIME + 0.5f))) {
            copy->initialPos = initialPos;
            const glm::vec3 at = wrong[i]->GetTransform().Position();
            copy->PressAt(at.x, at.z, false);
        }
    }
}

void PressController::PressAt(float x, float z, bool withSound) {
    engine::Transform& transform = GetTransform();
    auto& tweens = engine::TweenManager::Current();
    tweens.Move(transform, glm::vec3(x, transform.Position().y, z), MOVE_TIME).OnComplete([this] {
        if (animator) {
            animator->SetTrigger("Fire");
        }
    });
    tweens.Move(transform, initialPos, RETURN_TIME).SetDelay(RETURN_DELAY);
    if (withSound) {
        Schedule(SQUISH_TIME, [this] { PlaySquishAudio(); });
    }
}

void PressController::PlaySquishAudio() {
    MatchSound::Play("Squish", 1.0f);
}

} // namespace game
