// The part of the match controller that the arena's own pieces call: contestants ask it for a standing spot
// (GetAnswerPosition), the player's answer stops its round timer and may end the question, and falls spawn
// its splash effect. GameController derives from it and adds the match itself; the arena sample and the tests
// derive small stand-ins. The live instance registers itself on creation (one per Game scene).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/core/WorldInstance.h"
#include "game/match/EffectTemplate.h"

#include <glm/glm.hpp>

namespace game {

class BaseObject;

class GameControllerBase : public engine::Component {
public:
    // The match controller of the running scene, or null.
    static GameControllerBase* Current() { return WorldInstance<GameControllerBase>::Get(); }

    // Freezes the round timer (set by the player's answer).
    bool stopTimer = false;
    // Spawned by contestants at the end of a fall through the floor.
    EffectTemplate splashParticle;

    // The arena of this match; set when the arena is created.
    BaseObject* QuestionBase() const;
    void SetQuestionBase(BaseObject* value);

    // Logs the answer index and reserves a standing spot in that answer's area.
    glm::vec3 GetAnswerPosition(int answer);

    // The player's choice, from a touch on an area or an answer button.
    virtual void SelectAnswer(int answer) = 0;
    // Schedules the judging of the round; called once per round by whoever answered last.
    virtual void FinishQuestion() = 0;
    // The bots have all answered this round.
    virtual bool BotsAnswered() const = 0;

    void OnCreate() override;
    void OnDestroy() override;

protected:
    engine::Handle<BaseObject> questionBase;
};

} // namespace game
