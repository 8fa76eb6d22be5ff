// An attention pulse: on its first frame the object grows to 1.1 and back twice (0.3 s a step, out-sine), and
// from then on, two seconds after each pulse ends, pulses again (0.25 s a step). It runs for the life of the
// object; `tween` is the pulse running or waiting.
#pragma once

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace game {

class AnimationTween : public engine::Component {
public:
    static constexpr float PULSE_SCALE = 1.1f;
    static constexpr float FIRST_STEP = 0.3f;
    static constexpr float STEP = 0.25f;
    static constexpr float PAUSE = 2.0f;
    static constexpr int LOOPS = 4;

    engine::Tween tween;

    void OnStart() override;

private:
    void Pulse(float step, float delay);
};

} // namespace game
