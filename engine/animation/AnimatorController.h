// The state machine an Animator runs, as plain data: states (a clip, looping or not, a speed), the default
// state, and transitions on named triggers and booleans or at a clip's end, each with a short cross-fade.
// One controller serves every object of a kind, because states name clips and the clips come with each model.
//
// Transitions are checked in order, those from any state ("*") first; the first whose conditions all hold is
// taken, and the triggers it used are consumed. A trigger no transition takes is dropped at that update, so
// an old trigger never fires a surprise later. A transition with an exit time waits until the source state
// has played that share of its clip (1 = the end); with no conditions it leaves then by itself.
//
// Built in: Character() — "Idle" (default), "Running" while the bool "Running" is true, triggers "Fall"
// (plays once and holds), "Cheer" (plays once, then back to Idle) and "Idle" (back to Idle from anywhere);
// and ForClips(), the generic one for devices: "Idle" (or the rest pose) by default, and every other clip a
// state entered from anywhere by the trigger of its own name ("Open", "Fire", "Move"), held at its end unless
// the clip loops.
//
// JSON form (FromJson):
//   {"defaultState": "Idle",
//    "states": [{"name": "Idle", "clip": "Idle", "loop": true, "speed": 1}],
//    "transitions": [{"from": "*", "to": "Fall", "trigger": "Fall", "duration": 0.1},
//                    {"from": "Idle", "to": "Running", "bool": "Running", "value": true},
//                    {"from": "Cheer", "to": "Idle", "exitTime": 1.0}]}
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimationClip;

struct AnimatorState {
    std::string name;
    std::string clip; // empty: the rest pose
    bool loop = true;
    float speed = 1.0f;
};

struct AnimatorCondition {
    enum class Kind { Trigger, BoolTrue, BoolFalse };
    Kind kind = Kind::Trigger;
    std::string parameter;
};

struct AnimatorTransition {
    static constexpr const char* ANY_STATE = "*";
    std::string from; // a state name, or "*"
    std::string to;
    std::vector<AnimatorCondition> conditions;
    float exitTime = -1.0f; // share of the source clip; < 0: none
    float duration = 0.15f; // seconds of cross-fade
    bool canTransitionToSelf = false;
};

class AnimatorController {
public:
    static constexpr float DEFAULT_FADE = 0.15f;

    std::string name;
    std::string defaultState;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;

    const AnimatorState* FindState(std::string_view stateName) const;
    int StateIndex(std::string_view stateName) const;

    // The contestants' controller (see above).
    static std::shared_ptr<const AnimatorController> Character();
    static std::shared_ptr<AnimatorController>
    ForClips(const std::vector<std::shared_ptr<const AnimationClip>>& clips);
    // Null and `error` set when the JSON is not a controller or names states that do not exist.
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& json, std::string& error);
    static std::shared_ptr<AnimatorController> FromJsonText(std::string_view text, std::string& error);

private:
    static std::shared_ptr<AnimatorController> Parse(const nlohmann::json& json, std::string& error);
};

} // namespace engine
