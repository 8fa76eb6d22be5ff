// Plays a model's clips through a state machine (AnimatorController) on the object it sits on: each update it
// takes the first transition whose conditions hold, cross-fades from the old state to the new one, samples
// the clips and writes the poses into the nodes they name (paths below this object), and calls the clip
// events that were passed. Driven by named triggers (consumed by the transition that takes them, dropped
// otherwise) and booleans. Switched off (SetEnabled(false)) it leaves the pose as it is and keeps its state.
//
// Runs in OnLateUpdate after the frame's logic and tweens (game time, or real time when asked), so a trigger
// set anywhere in the frame plays the same frame. Nodes are found again when clips or controller change; a
// node that is removed is skipped. A clip that animates this object itself moves it relative to where the
// game put it, so a character's placement and scale stay the game's.
#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Animator : public Component {
public:
    void SetController(std::shared_ptr<const AnimatorController> value);
    const std::shared_ptr<const AnimatorController>& Controller() const { return controller; }
    void AddClip(std::shared_ptr<const AnimationClip> clip);
    void SetClips(std::vector<std::shared_ptr<const AnimationClip>> list);
    const std::vector<std::shared_ptr<const AnimationClip>>& Clips() const { return clips; }
    std::shared_ptr<const AnimationClip> FindClip(std::string_view name) const;

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;

    // Jumps to a state now (at `normalizedTime` of its clip), or fades into it over `duration` seconds.
    void Play(std::string_view state, float normalizedTime = 0.0f);
    void CrossFade(std::string_view state, float duration);

    const std::string& CurrentState() const;
    // The state being faded into, or empty.
    const std::string& NextState() const;
    bool IsInTransition() const { return fade.active; }
    bool IsInState(std::string_view state) const { return CurrentState() == state; }
    // Seconds into the current state, and the share of its clip played (1 at the end of a held clip).
    float StateTime() const { return current.time; }
    float NormalizedTime() const;

    float Speed() const { return speed; }
    void SetSpeed(float value) { speed = value; }
    bool UnscaledTime() const { return unscaledTime; }
    void SetUnscaledTime(bool value) { unscaledTime = value; }

    // One step of `seconds` (what OnLateUpdate does with the frame time).
    void Update(float seconds);

    void OnLateUpdate() override;
    int ExecutionOrder() const override { return 1000; }
    // Frames while a clip or a cross-fade plays; none once a clip that does not loop rests at its end, while
    // the speed is 0 or while a game-time animator's game is frozen. A trigger, a boolean or a Play asks for
    // the next frame.
    void DemandFrames(FrameDemand& demand) const override;

private:
    struct Playing {
        int state = -1;
        float time = 0.0f;
        const AnimationClip* clip = nullptr;
        int binding = -1;
    };
    struct Fade {
        bool active = false;
        Playing from;
        float elapsed = 0.0f;
        float duration = 0.0f;
    };
    struct Slot {
        std::string path;
        Handle<GameObject> target;
        bool self = false;
        glm::vec3 restT{0.0f};
        glm::quat restR{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 restS{1.0f};
        // For this object only: where the game put it, and what we wrote last.
        glm::vec3 baseT{0.0f};
        glm::quat baseR{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 baseS{1.0f};
        glm::vec3 wroteT{0.0f};
        glm::quat wroteR{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 wroteS{1.0f};
        bool wrote = false;
    };
    struct Pose {
        glm::vec3 t;
        glm::quat r;
        glm::vec3 s;
    };
    struct ClipBinding {
        std::vector<int> channelSlots; // slot per channel of the clip
    };

    void Bind();
    void RememberRests(const AnimationClip& clip);
    void EnsureStarted();
    bool EvaluateTransitions();
    void Enter(int state, float duration, float startTime = 0.0f);
    Playing MakePlaying(int state, float time) const;
    float ClipLength(const Playing& playing) const;
    void Advance(Playing& playing, float seconds, bool fireEvents);
    void FireEvents(const AnimationClip& clip, float from, float to, bool includeFrom);
    void SamplePose(const Playing& playing, std::vector<Pose>& pose) const;
    void WritePose();
    bool ConditionsHold(const AnimatorTransition& transition) const;

    std::shared_ptr<const AnimatorController> controller;
    std::vector<std::shared_ptr<const AnimationClip>> clips;
    std::vector<ClipBinding> bindings; // per clip
    std::vector<Slot> slots;
    std::vector<Pose> poseA;
    std::vector<Pose> poseB;
    std::set<std::string, std::less<>> triggers;
    std::map<std::string, bool, std::less<>> bools;
    std::set<std::string, std::less<>> reportedEvents;
    std::map<std::string, Pose, std::less<>> rests; // rest pose per node path, kept across rebinding
    Playing current;
    Fade fade;
    float speed = 1.0f;
    bool unscaledTime = false;
    bool bound = false;
    bool entered = false; // events at the very start of a state fire on its first update
    bool changed = true;  // a setter ran since the last update
    bool resting = false; // the last update found a held clip at its end and nothing new
    bool ambientHeld =
        false; // a loop came to rest at the end of a lap while the world's ambient motion rests
};

} // namespace engine
