// A bar whose fill slides to a fraction: the fill rectangle sits inside a clipping frame and moves sideways,
// at (1 - value) x endValue, where endValue is minus the fill's width (taken on creation): 1 is full (x = 0)
// and 0 puts the fill one width to the left, out of sight. The slide takes 1 s, out-quad. Pressing A replays
// the slide to the stored value (a check while building screens on a desktop).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class UiImage;
}

namespace game {

class ProgressBar : public engine::Component {
public:
    static constexpr float SLIDE_DURATION = 1.0f;

    float value = 0.0f;
    engine::Handle<engine::UiImage> fill;
    float endValue = 0.0f;

    void SetValue(float fraction);

    void OnCreate() override;
    void OnUpdate() override;
};

} // namespace game
