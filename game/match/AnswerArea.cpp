#include "game/match/AnswerArea.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenManager.h"
#include "game/match/GameControllerBase.h"

#include <algorithm>

namespace game {

void AnswerArea::OnStart() {
    EnsureSpots();
    auto floors = FloorMaterials();
    if (!floors.empty()) {
        startColor = floors.front()->Color();
    }
}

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
    for (int redraws = 0; takenSpots[k] && redraws < SPOT_REDRAWS; ++redraws) {
        k = engine::Random::Range(0, count);
    }
    takenSpots[k] = true;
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
            if (material != nullptr && std::find(found.begin(), found.end(), material) == found.end()) {
                found.push_back(material);
            }
        }
    }
    return found;
}

glm::vec4 AnswerArea::RingColor() const {
    if (!ringSR || ringSR->SharedMaterial() == nullptr) {
        return glm::vec4(0.0f);
    }
    return ringSR->SharedMaterial()->Color();
}

glm::vec4 AnswerArea::FloorColor() const {
    auto floors = FloorMaterials();
    return floors.empty() ? glm::vec4(0.0f) : floors.front()->Color();
}

void AnswerArea::TweenRing(const glm::vec4& color, float duration) {
    if (!ringSR || ringSR->SharedMaterial() == nullptr) {
        return;
    }
    // The arena gives each ring a material of its own, so tinting it leaves the other rings alone.
    std::shared_ptr<engine::Material> material = ringSR->SharedMaterial();
    engine::Material* at = material.get();
    auto& tweens = engine::TweenManager::Current();
    // A newer state wins over a tween still running towards an older one (a quick change of answer).
    tweens.KillAll(at);
    tweens.To<glm::vec4>(
        engine::TweenTarget::Of(*ringSR.Get(), at), [material] { return material->Color(); },
        [material](const glm::vec4& value) { material->SetColor(value); }, color, duration);
}

void AnswerArea::TweenFloor(const glm::vec4& color, bool pingPong) {
    auto& tweens = engine::TweenManager::Current();
    for (const auto& material : FloorMaterials()) {
        engine::Material* at = material.get();
        tweens.KillAll(at);
        auto get = [material] { return material->Color(); };
        auto set = [material](const glm::vec4& value) { material->SetColor(value); };
        tweens.To<glm::vec4>(engine::TweenTarget::Of(Owner(), at), get, set, color, 1.0f);
        if (pingPong) {
            tweens.To<glm::vec4>(engine::TweenTarget::Of(Owner(), at), get, set, startColor, 1.0f)
                .SetDelay(2.0f);
        }
    }
}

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
    if (!pressed) {
        return;
    }
    pressed = false;
    if (GameControllerBase* controller = GameControllerBase::Current()) {
        controller->SelectAnswer(answerIndex);
    }
}

} // namespace game
