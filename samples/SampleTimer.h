// Sample behaviour: calls something every few seconds (a cheer, a confetti burst), the first time after
// `first`.
#pragma once

#include "engine/core/Component.h"

#include <functional>

namespace samples {

class SampleTimer final : public engine::Component {
public:
    SampleTimer(float first, float every, std::function<void()> call)
        : next(first), every(every), call(std::move(call)) {}

    void OnUpdate() override;

private:
    float elapsed = 0.0f;
    float next;
    float every;
    std::function<void()> call;
};

} // namespace samples
