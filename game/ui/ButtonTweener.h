// The press-and-release feel of a button: on pointer-down the object grows from its rest scale to the pressed
// scale, on pointer-up it settles back from wherever it is (also when released before the press ended). The
// event system sends the events to it and to the Button on the same object; a switched-off tweener gets none,
// so screens turn it off to keep a button still (the tutorial, the chest room).
#pragma once

#include "engine/core/Component.h"
#include "engine/tween/Ease.h"
#include "engine/ui/PointerEvents.h"

#include <glm/glm.hpp>

namespace game {

class ButtonTweener : public engine::Component,
                      public engine::PointerDownHandler,
                      public engine::PointerUpHandler {
public:
    engine::Ease downEase = engine::Ease::OutQuart;
    engine::Ease upEase = engine::Ease::OutBack;
    glm::vec3 baseScale{1.0f};
    glm::vec3 targetScale{1.1f};
    float downDuration = 0.15f;
    float upDuration = 0.25f;

    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;
};

} // namespace game
