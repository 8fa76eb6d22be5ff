// The base of the three elimination devices (press, UFO, answer pad). The match controller makes the theme's
// device once per match (Create, from the theme's resource path) and, after a round with losers, calls Fire
// with the right answer and the contestants to eliminate (never empty). Each device plays its show and starts
// the contestants' elimination animations. On an arena showing more than two areas the press and the UFO
// bring a copy of themselves for every further wrong area, so each wrong area gets its own; copies remove
// themselves when their show is over. The device's objects own it; the scene owns the device.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <string>
#include <vector>

namespace engine {
class Animator;
}

namespace game {

class AnswerArea;
class BaseObject;
class Character;

class FinisherController : public engine::Component {
public:
    engine::Handle<engine::Animator> animator;
    // Extra seconds the match waits after a round in which this device fired.
    float additionalDelayBetweenRounds = 0.0f;

    // Builds the device from its model ("Devices/Press", "Devices/Ufo", "Devices/AnswerPad") with the
    // controller its root names; null, logged, when the model is missing or no device goes by that name.
    static FinisherController* Create(const std::string& resourcePath);

    virtual void Fire(int correctAnswer, const std::vector<Character*>& characters) = 0;

    const std::string& ResourcePath() const { return resourcePath; }
    bool IsCopy() const { return isCopy; }

protected:
    // The arena of the running match (through the match controller), or null.
    static BaseObject* Arena();
    // The areas shown this round whose answer is not the right one, in answer order.
    static std::vector<AnswerArea*> WrongAreas(int correctAnswer);
    // The shown area a contestant stands on, by its answer; null when it has none.
    static AnswerArea* AreaOf(const Character& character);
    // A copy of this device for one more wrong area; it removes itself after `lifetime` seconds.
    FinisherController* MakeCopy(float lifetime);

private:
    std::string resourcePath;
    bool isCopy = false;
};

} // namespace game
