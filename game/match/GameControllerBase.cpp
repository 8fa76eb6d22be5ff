/*
 * Keeps one handle per world to the live match controller and turns an answer index into a
 * standing spot in the arena. OnCreate fills the handle that Current() reads and OnDestroy empties
 * it. SetQuestionBase must run before GetAnswerPosition can find an area.
 */
#include "game/match/GameControllerBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/match/AnswerArea.h"
#include "game/match/BaseObject.h"

namespace game {

void GameControllerBase::OnCreate() {
    engine::Handle<GameControllerBase>& current = WorldInstance<GameControllerBase>::Held(Owner().GetWorld());
    current = this;
}

void GameControllerBase::OnDestroy() {
    engine::Handle<GameControllerBase>& current = WorldInstance<GameControllerBase>::Held(Owner().GetWorld());
    // A controller created later may have registered itself meanwhile; its entry must stay.
    if (current.Get() == this) {
        current.Reset();
    }
}

BaseObject* GameControllerBase::QuestionBase() const {
    return questionBase.Get();
}

void GameControllerBase::SetQuestionBase(BaseObject* value) {
    questionBase = value;
}

glm::vec3 GameControllerBase::GetAnswerPosition(int answer) {
    engine::Log::Debug(std::to_string(answer));
    BaseObject* base = questionBase.Get();
    if (base == nullptr || answer < 0 || answer >= static_cast<int>(base->answerAreas.size()) ||
        !base->answerAreas[answer]) {
        engine::Log::Error("Failed to find a spot for answer '" + std::to_string(answer) +
                           "': no such area.");
        // With no usable area the contestant gets the controller's own position.
        return GetTransform().Position();
    }
    return base->answerAreas[answer]->GetAnswerPosition();
}

} // namespace game
