/*
 * Keeps an object pulsing by chaining scale tweens: each finished tween starts the next through
 * Pulse. Only the first runs without a delay and with FIRST_STEP as its duration.
 */
#include "game/ui/AnimationTween.h"

#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"

namespace game {

void AnimationTween::OnStart() {
    Pulse(FIRST_STEP, 0.0f);
}

void AnimationTween::Pulse(float step, float delay) {
    engine::Handle<AnimationTween> self(this);
    tween = engine::TweenManager::Current()
                .Scale(GetTransform(), PULSE_SCALE, step)
                .SetEase(engine::Ease::OutSine)
                .SetLoops(LOOPS, engine::LoopType::Yoyo)
                .SetDelay(delay)
                .OnComplete([self] {
                    // The handle ends the chain if the component was destroyed before the tween
                    // completed.
                    if (self) {
                        self->Pulse(STEP, PAUSE);
                    }
                });
}

} // namespace game
