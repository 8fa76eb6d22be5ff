/*
 * Runs press and release as scale tweens on one transform. Each first kills every tween on that
 * transform, so a quick release replaces the press; a move tween on it would end too.
 */
#include "game/ui/ButtonTweener.h"

#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"

namespace game {

void ButtonTweener::OnPointerDown(const engine::PointerEvent&) {
    auto& tweens = engine::TweenManager::Current();
    tweens.KillAll(&GetTransform());
    // From makes each press start at baseScale, so fast repeated presses do not add up.
    tweens.Scale(GetTransform(), targetScale, downDuration).From(baseScale).SetEase(downEase);
}

void ButtonTweener::OnPointerUp(const engine::PointerEvent&) {
    auto& tweens = engine::TweenManager::Current();
    tweens.KillAll(&GetTransform());
    tweens.Scale(GetTransform(), baseScale, upDuration).SetEase(upEase);
}

} // namespace game
