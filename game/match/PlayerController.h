// The player's own contestant: a Character that takes the player's answer (stopping the round timer, and
// ending the question when the bots are already done) and can be revived once the game-over screen asks for
// it. It registers itself as the match's player on creation.
#pragma once

#include "game/core/WorldInstance.h"
#include "game/match/Character.h"
#include "game/match/EffectTemplate.h"

namespace game {

class PlayerController : public Character {
public:
    // The player stands this much above the floor's spots, so its larger model reads in front of the bots.
    static constexpr float ANSWER_LIFT = 0.115f;
    static constexpr float REVIVED_SKIN_HEIGHT = 0.3f;

    // The player's answer was the last one in and ended the question; cleared by the match each round.
    bool isAnswered = false;

    // The player of the running match, or null.
    static PlayerController* Current() { return WorldInstance<PlayerController>::Get(); }

    void OnCreate() override;
    void OnDestroy() override;

    void SelectAnswer(int value) override;
    void Revive();

protected:
    void Begin() override;
};

} // namespace game
