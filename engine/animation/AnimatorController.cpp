/*
 * Builds state-machine data for animation in three ways: a fixed character set-up, one derived
 * from a model's clips, and one read from JSON. Nothing is played here; the results are plain
 * states and transitions that refer to each other by name. JSON text is parsed first, then handed
 * to the reader for parsed values, which turns type exceptions into an error string around the
 * actual parsing. That parsing reads the states before the transitions, because each transition's
 * names are checked against the finished state list.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/animation/AnimationClip.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {

AnimatorTransition Transition(std::string from, std::string to, std::vector<AnimatorCondition> conditions,
                              float duration = AnimatorController::DEFAULT_FADE, float exitTime = -1.0f) {
    AnimatorTransition transition;
    transition.from = std::move(from);
    transition.to = std::move(to);
    transition.conditions = std::move(conditions);
    transition.duration = duration;
    transition.exitTime = exitTime;
    return transition;
}

AnimatorCondition Trigger(std::string name) {
    return {AnimatorCondition::Kind::Trigger, std::move(name)};
}

} // namespace

// The pointer refers into the states vector, so adding or removing states can leave it dangling.
const AnimatorState* AnimatorController::FindState(std::string_view stateName) const {
    int index = StateIndex(stateName);
    return index >= 0 ? &states[static_cast<size_t>(index)] : nullptr;
}

// The first match wins: a later state with the same name can't be reached by name. Returns -1 when
// there is none.
int AnimatorController::StateIndex(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::shared_ptr<const AnimatorController> AnimatorController::Character() {
    // Built once, on the first call, and shared by all callers, hence const.
    static const std::shared_ptr<const AnimatorController> character = [] {
        auto c = std::make_shared<AnimatorController>();
        c->name = "Character";
        c->defaultState = "Idle";
        c->states = {{"Idle", "Idle", true, 1.0f},
                     {"Running", "Running", true, 1.0f},
                     {"Fall", "Fall", false, 1.0f},
                     {"Cheer", "Cheer", false, 1.0f}};
        using Kind = AnimatorCondition::Kind;
        // Order decides ties: with "Fall" and "Cheer" both set in one update, "Fall" is taken.
        // Fall has no exit of its own, so only the "*" entries leave it.
        c->transitions = {
            Transition("*", "Fall", {Trigger("Fall")}, 0.1f),
            Transition("*", "Cheer", {Trigger("Cheer")}, 0.1f),
            Transition("*", "Idle", {Trigger("Idle")}, 0.15f),
            Transition("Idle", "Running", {{Kind::BoolTrue, "Running"}}, 0.12f),
            Transition("Running", "Idle", {{Kind::BoolFalse, "Running"}}, 0.15f),
            Transition("Cheer", "Idle", {}, 0.2f, 1.0f),
        };
        return c;
    }();
    return character;
}

// The clip pointers must not be null. An empty list still gives a valid controller with the single
// state "Idle".
std::shared_ptr<AnimatorController>
AnimatorController::ForClips(const std::vector<std::shared_ptr<const AnimationClip>>& clips) {
    auto c = std::make_shared<AnimatorController>();
    c->name = "Device";
    c->defaultState = "Idle";
    bool hasIdle = false;
    for (const auto& clip : clips) {
        hasIdle = hasIdle || clip->name == "Idle";
    }
    // Idle loops here whatever its clip's own loop flag says.
    c->states.push_back({"Idle", hasIdle ? "Idle" : "", true, 1.0f});
    for (const auto& clip : clips) {
        // Idle already has its state, and of several clips with one name only the first gets a
        // state and a trigger.
        if (clip->name == "Idle" || c->StateIndex(clip->name) >= 0) {
            continue;
        }
        c->states.push_back({clip->name, clip->name, clip->loop, 1.0f});
        AnimatorTransition enter = Transition("*", clip->name, {Trigger(clip->name)}, DEFAULT_FADE);
        enter.canTransitionToSelf = true; // firing again replays the clip
        c->transitions.push_back(enter);
    }
    // Added last, so a clip's trigger set in the same update wins over "Idle". Clips "Open" and
    // "Close" give transitions to Open, Close and Idle, in that order.
    c->transitions.push_back(Transition("*", "Idle", {Trigger("Idle")}, DEFAULT_FADE));
    return c;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& json,
                                                                 std::string& error) {
    // A missing key falls back to its default, but a present one of the wrong type, such as
    // "speed": "fast", throws; it ends here as null plus a message. On success the error string is
    // left untouched.
    try {
        return Parse(json, error);
    } catch (const nlohmann::json::exception& e) {
        error = std::string("a value has the wrong type (") + e.what() + ")";
        return nullptr;
    }
}

std::shared_ptr<AnimatorController> AnimatorController::Parse(const nlohmann::json& json,
                                                              std::string& error) {
    // The checks must stay in this order: indexing a const JSON object with a missing key is
    // undefined.
    if (!json.is_object() || !json.contains("states") || !json["states"].is_array()) {
        error = "a controller needs a \"states\" list";
        return nullptr;
    }
    auto c = std::make_shared<AnimatorController>();
    c->name = json.value("name", std::string());
    for (const auto& state : json["states"]) {
        if (!state.is_object() || !state.contains("name") || !state["name"].is_string()) {
            error = "every state needs a name";
            return nullptr;
        }
        AnimatorState s;
        s.name = state["name"].get<std::string>();
        // Without "clip" the state plays the clip of its own name; an explicit empty string
        // selects the rest pose.
        s.clip = state.value("clip", s.name);
        s.loop = state.value("loop", true);
        s.speed = state.value("speed", 1.0f);
        c->states.push_back(std::move(s));
    }
    if (c->states.empty()) {
        error = "a controller needs at least one state";
        return nullptr;
    }
    c->defaultState = json.value("defaultState", c->states.front().name);
    if (c->StateIndex(c->defaultState) < 0) {
        error = "the default state '" + c->defaultState + "' does not exist";
        return nullptr;
    }
    // Transitions are optional: a missing or non-array value gives a controller without any, and
    // entries that are not objects are skipped without an error.
    if (json.contains("transitions") && json["transitions"].is_array()) {
        for (const auto& entry : json["transitions"]) {
            if (!entry.is_object()) {
                continue;
            }
            AnimatorTransition t;
            t.from = entry.value("from", std::string(AnimatorTransition::ANY_STATE));
            t.to = entry.value("to", std::string());
            t.duration = entry.value("duration", DEFAULT_FADE);
            t.exitTime = entry.value("exitTime", -1.0f);
            t.canTransitionToSelf = entry.value("canTransitionToSelf", false);
            // A trigger and a bool may both be given, and then both must hold. A name that is not
            // a string adds no condition.
            if (entry.contains("trigger") && entry["trigger"].is_string()) {
                t.conditions.push_back(Trigger(entry["trigger"].get<std::string>()));
            }
            if (entry.contains("bool") && entry["bool"].is_string()) {
                // "value" defaults to true, so {"bool": "Running"} alone means while Running is
                // true.
                bool value = entry.value("value", true);
                t.conditions.push_back(
                    {value ? AnimatorCondition::Kind::BoolTrue : AnimatorCondition::Kind::BoolFalse,
                     entry["bool"].get<std::string>()});
            }
            if (c->StateIndex(t.to) < 0 ||
                (t.from != AnimatorTransition::ANY_STATE && c->StateIndex(t.from) < 0)) {
                error = "a transition names a state that does not exist ('" + t.from + "' -> '" + t.to + "')";
                return nullptr;
            }
            // Such a transition would hold at every check and leave its source state at once. An
            // exit time of 0 passes; the default of -1 does not.
            if (t.conditions.empty() && t.exitTime < 0.0f) {
                error = "the transition '" + t.from + "' -> '" + t.to +
                        "' has neither a condition nor an exit time";
                return nullptr;
            }
            c->transitions.push_back(std::move(t));
        }
    }
    return c;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJsonText(std::string_view text,
                                                                     std::string& error) {
    // With exceptions switched off, bad text comes back as a discarded value instead of a throw,
    // since this call sits outside the try block in FromJson.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        error = "not valid JSON";
        return nullptr;
    }
    return FromJson(json, error);
}

} // namespace engine
