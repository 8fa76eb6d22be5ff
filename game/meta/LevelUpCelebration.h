// The home screen's celebration of a new level: each time its object is activated, confetti bursts on both
// sides of the home character and once more a moment later. The object starts inactive; HomeController
// activates it.
#pragma once

#include "engine/core/Component.h"
#include "game/match/EffectTemplate.h"

namespace game {

class LevelUpCelebration : public engine::Component {
public:
    static constexpr float SECOND_BURST = 0.7f;

    EffectTemplate confetti;

    void OnEnable() override;

private:
    void Burst() const;
};

} // namespace game
