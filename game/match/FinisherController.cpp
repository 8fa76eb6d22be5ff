/*
 * Builds an elimination device from a model and gives the concrete devices what they share: the
 * running match's arena, the areas that lost and copies of themselves. The name of the model's
 * root object picks the controller class. The resource path is kept on the device because a copy
 * is built by going through Create again.
 */
#include "game/match/FinisherController.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshCombiner.h"
#include "engine/render/Model.h"
#include "game/match/AnswerArea.h"
#include "game/match/AnswerpadController.h"
#include "game/match/BaseObject.h"
#include "game/match/Character.h"
#include "game/match/GameControllerBase.h"
#include "game/match/PressController.h"
#include "game/match/UFOController.h"

namespace game {

FinisherController* FinisherController::Create(const std::string& resourcePath) {
    auto model = engine::Model::Load(resourcePath);
    if (model == nullptr) {
        engine::Log::Error("Failed to load elimination device '" + resourcePath + "': no such model.");
        return nullptr;
    }
    engine::GameObject& root = model->Instantiate();
    FinisherController* device = nullptr;
    // The choice goes by the root's name inside the model, not by the resource path, so renaming
    // that root breaks loading even when the path still fits.
    if (root.Name() == "Press") {
        // Housing, piston and stamp never hide or tint: one draw and one outline for the three, the piston
        // and the stamp still moving with the "Fire" clip as bones.
        engine::MeshCombiner::Combine(root, engine::MeshCombiner::Below(root));
        device = &root.AddComponent<PressController>();
    } else if (root.Name() == "Ufo") {
        device = &root.AddComponent<UFOController>();
    } else if (root.Name() == "AnswerPad") {
        device = &root.AddComponent<AnswerpadController>();
    } else {
        engine::Log::Error("Failed to load elimination device '" + resourcePath + "': no device called '" +
                           root.Name() + "'.");
        // The model is already in the scene by now, so a root without a controller has to be
        // removed before giving up.
        engine::Object::Destroy(&root);
        return nullptr;
    }
    device->resourcePath = resourcePath;
    device->animator = root.GetComponent<engine::Animator>();
    return device;
}

BaseObject* FinisherController::Arena() {
    GameControllerBase* controller = GameControllerBase::Current();
    return controller != nullptr ? controller->QuestionBase() : nullptr;
}

// An area's index is its answer number. With areas 0 to 3 and right answer 1 the result is 0, 2,
// 3; with no arena it is empty.
std::vector<AnswerArea*> FinisherController::WrongAreas(int correctAnswer) {
    std::vector<AnswerArea*> wrong;
    if (BaseObject* arena = Arena()) {
        for (int i = 0; i < arena->ShownAreas(); ++i) {
            if (AnswerArea* area = arena->ShownArea(i); area != nullptr && i != correctAnswer) {
                wrong.push_back(area);
            }
        }
    }
    return wrong;
}

AnswerArea* FinisherController::AreaOf(const Character& character) {
    BaseObject* arena = Arena();
    return arena != nullptr ? arena->ShownArea(character.SelectedAnswer) : nullptr;
}

FinisherController* FinisherController::MakeCopy(float lifetime) {
    FinisherController* copy = Create(resourcePath);
    if (copy == nullptr) {
        return nullptr;
    }
    // Set only after Create has returned, so code that runs while the component is being added
    // still sees IsCopy() as false. Only the position is taken over from this device, not its
    // rotation or scale.
    copy->isCopy = true;
    copy->additionalDelayBetweenRounds = additionalDelayBetweenRounds;
    copy->GetTransform().SetPosition(GetTransform().Position());
    engine::Object::Destroy(&copy->Owner(), lifetime);
    return copy;
}

} // namespace game
