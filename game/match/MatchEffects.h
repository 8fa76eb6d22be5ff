// The match's effect templates, authored in code: the smash under the press, the splash at the end of a fall
// (water drops with the answer pad's splash crown), the cloud a revived player reappears in, and the confetti
// of a right answer. Each call returns a fresh template value.
#pragma once

#include "game/match/EffectTemplate.h"

namespace game {

class MatchEffects {
public:
    static EffectTemplate Smash();
    static EffectTemplate Splash();
    static EffectTemplate ReviveCloud();
    static EffectTemplate Confetti();
};

} // namespace game
