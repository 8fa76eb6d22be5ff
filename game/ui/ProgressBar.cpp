/*
 * Slides a bar's fill sideways to show a fraction, from wherever the fill stands.
 */
#include "game/ui/ProgressBar.h"

#include "engine/input/Input.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTweens.h"

namespace game {

void ProgressBar::OnCreate() {
    if (fill) {
        endValue = -fill->GetRectTransform().Size().x;
    }
}

void ProgressBar::SetValue(float fraction) {
    // Stored even without a fill.
    value = fraction;
    if (!fill) {
        return;
    }
    engine::RectTransform& rect = fill->GetRectTransform();
    engine::TweenManager::Current().KillAll(&rect);
    // With a fill 200 wide, endValue is -200, so 0.25 slides to 0.75 * -200 = -150.
    engine::UiTweens::AnchoredPositionX(rect, (1.0f - value) * endValue, SLIDE_DURATION)
        .SetEase(engine::Ease::OutQuad);
}

void ProgressBar::OnUpdate() {
    if (engine::Input::GetKeyDown(engine::Key::A)) {
        SetValue(value);
    }
}

} // namespace game
