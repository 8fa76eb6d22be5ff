/*
 * Shows or clears one tile's chosen look by tweening its check mark and outline colour; either
 * part may be missing.
 */
#include "game/ui/LanguageTile.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTweens.h"

namespace game {

void LanguageTile::ToggleCheck(bool state) {
    auto& tweens = engine::TweenManager::Current();
    if (checkMark) {
        engine::Transform& mark = checkMark->GetTransform();
        // A quick second choice would otherwise leave two scale tweens pulling at the same mark.
        tweens.KillAll(&mark);
        tweens.Scale(mark, state ? 1.0f : 0.0f, DURATION).From(0.0f).SetEase(engine::Ease::OutBack);
    }
    if (outlineImage) {
        tweens.KillAll(outlineImage.Get());
        engine::UiTweens::Color(*outlineImage, state ? SELECTED_COLOR : NORMAL_COLOR, DURATION);
    }
}

} // namespace game
