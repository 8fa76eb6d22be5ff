/*
 * Shows one area's state by writing the same colour to the joint tints of the combined mesh and to
 * the materials, so either way of drawing agrees. ChangeColor picks colours and times, TweenRing
 * and TweenFloor replace a running tween, and the tweens read and write through the colour getters
 * and setters. OnStart has to store startColor before a floor tween that returns to it. Spots stay
 * reserved from GetAnswerPosition until ReleaseSpots, and a press followed by a release hands
 * answerIndex to the current controller.
 */
#include "game/match/AnswerArea.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tween/TweenManager.h"
#include "game/match/GameControllerBase.h"

#include <algorithm>

namespace game {

void AnswerArea::OnStart() {
    EnsureSpots();
    // startColor is what the floor fades back to, so it has to be read while the floor is still at
    // rest. With nothing to read it keeps its default.
    if (drawnBy || !FloorMaterials().empty()) {
        startColor = FloorColor();
    }
}

// Sizes the flags to match positions on demand. A change in size also drops every reservation made
// so far.
void AnswerArea::EnsureSpots() {
    if (takenSpots.size() != positions.size()) {
        takenSpots.assign(positions.size(), false);
    }
}

void AnswerArea::Validate() const {
    if (positions.size() < static_cast<size_t>(MIN_SPOTS)) {
        engine::Log::Warning("Toplam pozisyon sayısı 10'dan düşük, hataya sebep olabilir.");
    }
}

glm::vec3 AnswerArea::GetAnswerPosition() {
    EnsureSpots();
    const glm::vec3 here = GetTransform().Position();
    if (positions.empty()) {
        return here;
    }
    const int count = static_cast<int>(positions.size());
    int k = engine::Random::Range(0, count);
    // The limit ends the search when every spot is taken. The last draw is then used anyway, so
    // two contestants can share a spot.
    for (int redraws = 0; takenSpots[k] && redraws < SPOT_REDRAWS; ++redraws) {
        k = engine::Random::Range(0, count);
    }
    takenSpots[k] = true;
    // positions holds area minus spot, so subtracting gives the spot back: an area at x = 4 with a
    // stored 1 yields 3.
    return here - positions[k];
}

void AnswerArea::ReleaseSpots() {
    takenSpots.assign(positions.size(), false);
}

std::vector<std::shared_ptr<engine::Material>> AnswerArea::FloorMaterials() const {
    std::vector<std::shared_ptr<engine::Material>> found;
    for (const auto& renderer : renderers) {
        if (!renderer) {
            continue;
        }
        for (const auto& material : renderer->SharedMaterials()) {
            // Tiles often share a material, so each one is listed once, in tile order. FloorColor
            // relies on the first entry.
            if (material != nullptr && std::find(found.begin(), found.end(), material) == found.end()) {
                found.push_back(material);
            }
        }
    }
    return found;
}

glm::vec4 AnswerArea::RingColor() const {
    if (drawnBy && ringJoint >= 0) {
        return drawnBy->JointTint(static_cast<size_t>(ringJoint));
    }
    if (!ringSR || ringSR->SharedMaterial() == nullptr) {
        return glm::vec4(0.0f);
    }
    return ringSR->SharedMaterial()->Color();
}

glm::vec4 AnswerArea::FloorColor() const {
    if (drawnBy && !floorJoints.empty()) {
        return drawnBy->JointTint(static_cast<size_t>(floorJoints.front()));
    }
    auto floors = FloorMaterials();
    return floors.empty() ? glm::vec4(0.0f) : floors.front()->Color();
}

// The materials follow too: they are what draws a part the arena could not combine.
void AnswerArea::SetRingColor(const glm::vec4& color) {
    if (drawnBy && ringJoint >= 0) {
        drawnBy->SetJointTint(static_cast<size_t>(ringJoint), color);
    }
    if (ringSR && ringSR->SharedMaterial() != nullptr) {
        // The arena gives each ring a material of its own, so tinting it leaves the other rings alone.
        ringSR->SharedMaterial()->SetColor(color);
    }
}

void AnswerArea::SetFloorColor(const glm::vec4& color) {
    if (drawnBy) {
        for (int joint : floorJoints) {
            drawnBy->SetJointTint(static_cast<size_t>(joint), color);
        }
    }
    for (const auto& material : FloorMaterials()) {
        material->SetColor(color);
    }
}

void AnswerArea::TweenRing(const glm::vec4& color, float duration) {
    if (!(drawnBy && ringJoint >= 0) && !(ringSR && ringSR->SharedMaterial() != nullptr)) {
        return;
    }
    auto& tweens = engine::TweenManager::Current();
    // A newer state wins over a tween still running towards an older one (a quick change of answer).
    tweens.KillAll(&ringJoint);
    // The address of ringJoint is only the key these tweens are killed by. The floor uses the
    // address of floorJoints, so replacing one leaves the other running.
    tweens.To<glm::vec4>(
        engine::TweenTarget::Of(Owner(), &ringJoint), [this] { return RingColor(); },
        [this](const glm::vec4& value) { SetRingColor(value); }, color, duration);
}

void AnswerArea::TweenFloor(const glm::vec4& color, bool pingPong) {
    if (!drawnBy && FloorMaterials().empty()) {
        return;
    }
    auto& tweens = engine::TweenManager::Current();
    tweens.KillAll(&floorJoints);
    auto get = [this] { return FloorColor(); };
    auto set = [this](const glm::vec4& value) { SetFloorColor(value); };
    tweens.To<glm::vec4>(engine::TweenTarget::Of(Owner(), &floorJoints), get, set, color, 1.0f);
    // The floor reaches the colour at 1 s, holds it until 2 s and is back at startColor by 3 s.
    // Both tweens share one key, so the next KillAll also cancels a return that has not begun.
    if (pingPong) {
        tweens.To<glm::vec4>(engine::TweenTarget::Of(Owner(), &floorJoints), get, set, startColor, 1.0f)
            .SetDelay(2.0f);
    }
}

// A right answer ignores pingPong and always fades back. A chosen one touches only the ring, and
// faster, as feedback to a touch.
void AnswerArea::ChangeColor(int color, bool pingPong) {
    if (color == CORRECT) {
        TweenRing(GREEN, 1.0f);
        TweenFloor(GREEN, true);
    } else if (color == WRONG) {
        TweenRing(RED, 1.0f);
        TweenFloor(RED, pingPong);
    } else {
        TweenRing(PURPLE, 0.4f);
    }
}

// The floor is not touched here: its way back is the delayed tween in TweenFloor.
void AnswerArea::ResetColor() {
    TweenRing(ORANGE, 1.0f);
}

void AnswerArea::ToggleOpen(int color) {
    ChangeColor(color, true);
    if (animator) {
        animator->SetTrigger("Open");
    }
}

void AnswerArea::OnPointerDown(const engine::PointerEvent& event) {
    (void)event;
    pressed = true;
}

void AnswerArea::OnPointerUp(const engine::PointerEvent& event) {
    (void)event;
    // A release counts only if the press began on this area, and clearing the flag makes each
    // press select at most once.
    if (!pressed) {
        return;
    }
    pressed = false;
    if (GameControllerBase* controller = GameControllerBase::Current()) {
        controller->SelectAnswer(answerIndex);
    }
}

} // namespace game
