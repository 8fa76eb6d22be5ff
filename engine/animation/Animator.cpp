/*
 * Plays clips through a state machine and writes the resulting pose to the object and its
 * descendants. Each late update picks at most one transition, advances the current state and any
 * state fading out, fires the current clip's events, then blends and writes the pose. Clips are
 * bound to nodes lazily: changing the clip list clears `bound`, and the next Update rebuilds the
 * slots. The `changed`, `resting` and `ambientHeld` flags carry what Update found to DemandFrames,
 * which tells whether more frames are needed.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/AnimationEvents.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Returned by reference where there is no state to name, so it has to outlive the call.
const std::string NONE;

// Exact on purpose: WritePose compares a transform with the value it read back after its own
// write, so any difference means that something else moved it.
bool SameVec(const glm::vec3& a, const glm::vec3& b) {
    return a == b;
}
bool SameQuat(const glm::quat& a, const glm::quat& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// A zero component in the divisor passes the dividend through, so a rest scale of 0 yields the
// clip's own scale instead of infinity.
glm::vec3 SafeDivide(const glm::vec3& a, const glm::vec3& b) {
    return glm::vec3(b.x != 0.0f ? a.x / b.x : a.x, b.y != 0.0f ? a.y / b.y : a.y,
                     b.z != 0.0f ? a.z / b.z : a.z);
}

} // namespace

// The old fade and state index refer to the previous controller, so both are cleared before Enter.
// An unknown default state falls back to the first one. Triggers and bools already set are kept.
void Animator::SetController(std::shared_ptr<const AnimatorController> value) {
    controller = std::move(value);
    changed = true;
    fade = Fade();
    current = Playing();
    if (controller && !controller->states.empty()) {
        int start = controller->StateIndex(controller->defaultState);
        Enter(start >= 0 ? start : 0, 0.0f);
    }
}

void Animator::AddClip(std::shared_ptr<const AnimationClip> clip) {
    if (!clip) {
        return;
    }
    changed = true;
    // Taken before the pointer is moved into the list; the list then keeps the clip alive for
    // RememberRests.
    const AnimationClip& added = *clip;
    bool replaced = false;
    for (auto& existing : clips) {
        if (existing->name == clip->name) {
            // A clip with a known name takes the old one's place in the list, which keeps names
            // unique for MakePlaying.
            existing = clip;
            replaced = true;
            break;
        }
    }
    if (!replaced) {
        clips.push_back(std::move(clip));
    }
    RememberRests(added);
    // Playing holds a raw clip pointer and an index into the list. The replaced clip may be gone
    // by now, so the current and the fading state are looked up again at their present times.
    bound = false;
    current = MakePlaying(current.state, current.time);
    if (fade.active) {
        fade.from = MakePlaying(fade.from.state, fade.from.time);
    }
}

void Animator::SetClips(std::vector<std::shared_ptr<const AnimationClip>> list) {
    clips.clear();
    for (auto& clip : list) {
        AddClip(std::move(clip));
    }
    bound = false;
    current = MakePlaying(current.state, current.time);
}

std::shared_ptr<const AnimationClip> Animator::FindClip(std::string_view name) const {
    for (const auto& clip : clips) {
        if (clip->name == name) {
            return clip;
        }
    }
    return nullptr;
}

void Animator::SetTrigger(std::string_view name) {
    triggers.emplace(name);
    // Tells DemandFrames that a frame is needed even if the animator was at rest, so that the
    // trigger gets evaluated.
    changed = true;
}

void Animator::ResetTrigger(std::string_view name) {
    auto it = triggers.find(name);
    if (it != triggers.end()) {
        triggers.erase(it);
    }
}

bool Animator::IsTriggerSet(std::string_view name) const {
    return triggers.find(name) != triggers.end();
}

void Animator::SetBool(std::string_view name, bool value) {
    changed = true;
    auto it = bools.find(name);
    if (it != bools.end()) {
        it->second = value;
    } else {
        bools.emplace(std::string(name), value);
    }
}

// A bool that was never set reads as false, so a BoolFalse condition on it holds.
bool Animator::GetBool(std::string_view name) const {
    auto it = bools.find(name);
    return it != bools.end() && it->second;
}

void Animator::Play(std::string_view state, float normalizedTime) {
    changed = true;
    ENGINE_GUARD(controller, "Animator on '" + Owner().Name() + "' has no controller to play '" +
                                 std::string(state) + "'.");
    int index = controller->StateIndex(state);
    ENGINE_GUARD(index >= 0,
                 "Animator on '" + Owner().Name() + "' has no state '" + std::string(state) + "'.");
    fade = Fade();
    current = MakePlaying(index, 0.0f);
    // The share is of the clip's length, so the clip has to be looked up first: 0.5 of a 2 second
    // clip starts at 1 second. A state without a clip starts at 0.
    current.time = std::max(0.0f, normalizedTime) * ClipLength(current);
}

void Animator::CrossFade(std::string_view state, float duration) {
    changed = true;
    ENGINE_GUARD(controller, "Animator on '" + Owner().Name() + "' has no controller to play '" +
                                 std::string(state) + "'.");
    int index = controller->StateIndex(state);
    ENGINE_GUARD(index >= 0,
                 "Animator on '" + Owner().Name() + "' has no state '" + std::string(state) + "'.");
    // Unlike Play, this goes through Enter, so the old state keeps playing underneath while the
    // new one fades in. A duration of 0 switches at once.
    Enter(index, duration);
}

const std::string& Animator::CurrentState() const {
    if (!controller || current.state < 0 || current.state >= static_cast<int>(controller->states.size())) {
        return NONE;
    }
    return controller->states[static_cast<size_t>(current.state)].name;
}

const std::string& Animator::NextState() const {
    // Enter makes the target current as soon as a fade starts, so during a fade the next state and
    // the current one are the same.
    return fade.active ? CurrentState() : NONE;
}

float Animator::ClipLength(const Playing& playing) const {
    return playing.clip != nullptr ? playing.clip->duration : 0.0f;
}

float Animator::NormalizedTime() const {
    float length = ClipLength(current);
    // A state with no clip, or one of no length, counts as finished, so exit times up to 1 do not
    // hold it back.
    if (length <= 0.0f) {
        return 1.0f;
    }
    const AnimatorState& state = controller->states[static_cast<size_t>(current.state)];
    float share = current.time / length;
    // Loops count laps: 5 seconds into a 2 second clip gives 2.5. An exit time of 0.9 is therefore
    // met from the first lap's end onwards, not once per lap. Other clips stop at 1.
    return state.loop ? share : std::min(share, 1.0f);
}

Animator::Playing Animator::MakePlaying(int state, float time) const {
    Playing playing;
    playing.state = state;
    playing.time = time;
    // An index outside the controller gives a Playing without a clip. Code that finds a clip set
    // can therefore index the controller's states with its state number.
    if (!controller || state < 0 || state >= static_cast<int>(controller->states.size())) {
        return playing;
    }
    const std::string& clipName = controller->states[static_cast<size_t>(state)].clip;
    for (size_t i = 0; i < clips.size(); ++i) {
        if (!clipName.empty() && clips[i]->name == clipName) {
            playing.clip = clips[i].get();
            playing.binding = static_cast<int>(i);
        }
    }
    return playing;
}

void Animator::Enter(int state, float duration, float startTime) {
    // A fade needs a state to come from. Only two states are blended, so a fade begun during
    // another starts from the current state and drops the older source.
    if (duration > 0.0f && current.state >= 0) {
        fade.active = true;
        fade.from = current;
        fade.elapsed = 0.0f;
        fade.duration = duration;
    } else {
        fade = Fade();
    }
    current = MakePlaying(state, startTime);
    // Makes the next Advance include events at exactly the start time, which the usual open start
    // of the range would miss.
    entered = true;
}

// A transition without conditions holds at once, which leaves its exit time as the only gate.
bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
    for (const AnimatorCondition& condition : transition.conditions) {
        switch (condition.kind) {
        case AnimatorCondition::Kind::Trigger:
            if (!IsTriggerSet(condition.parameter)) {
                return false;
            }
            break;
        case AnimatorCondition::Kind::BoolTrue:
            if (!GetBool(condition.parameter)) {
                return false;
            }
            break;
        case AnimatorCondition::Kind::BoolFalse:
            if (GetBool(condition.parameter)) {
                return false;
            }
            break;
        }
    }
    return true;
}

bool Animator::EvaluateTransitions() {
    const std::string& here = CurrentState();
    // The first pass looks at transitions from any state, the second at those from the current
    // one. Within a pass the controller's order decides, and the first match wins.
    for (int pass = 0; pass < 2; ++pass) {
        bool anyState = pass == 0;
        for (const AnimatorTransition& transition : controller->transitions) {
            bool fromAny = transition.from == AnimatorTransition::ANY_STATE;
            if (fromAny != anyState || (!fromAny && transition.from != here)) {
                continue;
            }
            int target = controller->StateIndex(transition.to);
            // Without this test, an any-state transition whose bool stays true would restart its
            // own target on every update.
            if (target < 0 || (target == current.state && !transition.canTransitionToSelf)) {
                continue;
            }
            if (transition.exitTime >= 0.0f && NormalizedTime() < transition.exitTime) {
                continue;
            }
            if (!ConditionsHold(transition)) {
                continue;
            }
            // Triggers are used up only once the transition is certain, so one that failed on
            // another condition leaves them for later candidates.
            for (const AnimatorCondition& condition : transition.conditions) {
                if (condition.kind == AnimatorCondition::Kind::Trigger) {
                    ResetTrigger(condition.parameter);
                }
            }
            Enter(target, transition.duration);
            return true;
        }
    }
    return false;
}

void Animator::FireEvents(const AnimationClip& clip, float from, float to, bool includeFrom) {
    for (const AnimationEvent& event : clip.events) {
        // The range is open at `from` and closed at `to`, so consecutive updates share a boundary
        // without firing its event twice.
        bool after = includeFrom ? event.time >= from : event.time > from;
        if (!after || event.time > to) {
            continue;
        }
        // The name is remembered only when nothing handled the event, which limits the warning to
        // once per name.
        if (AnimationEvents::Dispatch(Owner(), event) == 0 && reportedEvents.insert(event.function).second) {
            Log::Warning("Animation event '" + event.function + "' of clip '" + clip.name + "' on '" +
                         Owner().Name() + "' has no receiver.");
        }
        if (IsDestroying() || !controller) {
            return; // the handler removed us
        }
    }
}

void Animator::Advance(Playing& playing, float seconds, bool fireEvents) {
    if (playing.state < 0 || !controller) {
        return;
    }
    const AnimatorState& state = controller->states[static_cast<size_t>(playing.state)];
    // Time never runs backwards: a negative speed holds the clip where it is.
    float step = std::max(0.0f, seconds * state.speed * speed);
    float before = playing.time;
    playing.time += step;
    // Only the current state uses up `entered`; the one fading out advances without events and
    // must leave it alone.
    bool fresh = fireEvents && entered;
    if (fireEvents) {
        entered = false;
    }
    if (!fireEvents || playing.clip == nullptr || playing.clip->events.empty()) {
        return;
    }
    float length = playing.clip->duration;
    const AnimationClip& clip = *playing.clip;
    if (!state.loop || length <= 0.0f) {
        // Once the time has passed the end of a clip that does not loop, later updates have no
        // events left to fire.
        if (before <= length) {
            FireEvents(clip, before, std::min(playing.time, length), fresh);
        }
        return;
    }
    // A looping clip passes its events once per lap.
    float lapStart = std::floor(before / length) * length;
    // Position within the lap. For a 2 second clip going from 1.5 by 1.0, the first round fires
    // events after 1.5 up to 2, and the second those from 0 to 0.5.
    float from = before - lapStart;
    float remaining = playing.time - before;
    bool includeFrom = fresh;
    while (remaining >= 0.0f) {
        float to = std::min(length, from + remaining);
        FireEvents(clip, from, to, includeFrom);
        remaining -= (length - from);
        from = 0.0f;
        // Each new lap includes its own time 0. An update that ends exactly on a lap's end fires
        // it there, and the next one starts just after it.
        includeFrom = true;
        if (remaining < 0.0f || IsDestroying()) {
            break;
        }
    }
}

void Animator::RememberRests(const AnimationClip& clip) {
    // The pose the nodes have when the clips arrive (a freshly built model) is their rest pose, before the
    // game places the model anywhere.
    for (const AnimationChannel& channel : clip.channels) {
        // The first pose recorded for a path stays, so a clip added later does not take an already
        // animated pose for the rest. Paths not found yet are tried again in Bind.
        if (rests.find(channel.target) != rests.end()) {
            continue;
        }
        GameObject* target = channel.target.empty() ? &Owner() : Owner().FindChild(channel.target);
        if (target != nullptr) {
            const Transform& transform = target->GetTransform();
            rests.emplace(channel.target,
                          Pose{transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale()});
        }
    }
}

// Gives each node path one slot, shared by the channels of all clips that aim at it, and records
// for each clip which slot its channels write. Translation and rotation channels on "spine" thus
// end up in the same pose.
void Animator::Bind() {
    slots.clear();
    bindings.assign(clips.size(), ClipBinding());
    auto slotFor = [this](const std::string& path) {
        for (size_t i = 0; i < slots.size(); ++i) {
            if (slots[i].path == path) {
                return static_cast<int>(i);
            }
        }
        Slot slot;
        slot.path = path;
        slot.self = path.empty();
        GameObject* target = slot.self ? &Owner() : Owner().FindChild(path);
        slot.target = target;
        if (target != nullptr) {
            auto rest = rests.find(path);
            if (rest == rests.end()) {
                const Transform& transform = target->GetTransform();
                rest = rests
                           .emplace(path, Pose{transform.LocalPosition(), transform.LocalRotation(),
                                               transform.LocalScale()})
                           .first;
            }
            slot.restT = rest->second.t;
            slot.restR = rest->second.r;
            slot.restS = rest->second.s;
        }
        // A path with no node still gets a slot, so channelSlots stays parallel to the clip's
        // channels; WritePose skips it.
        slots.push_back(slot);
        return static_cast<int>(slots.size() - 1);
    };
    for (size_t c = 0; c < clips.size(); ++c) {
        for (const AnimationChannel& channel : clips[c]->channels) {
            bindings[c].channelSlots.push_back(slotFor(channel.target));
        }
    }
    poseA.resize(slots.size());
    poseB.resize(slots.size());
    bound = true;
}

// Overwrites only the parts that the clip has channels for. The caller fills `pose` with rest
// values first, so everything else stays at rest.
void Animator::SamplePose(const Playing& playing, std::vector<Pose>& pose) const {
    if (playing.clip == nullptr || playing.binding < 0 ||
        static_cast<size_t>(playing.binding) >= bindings.size()) {
        return;
    }
    const AnimationClip& clip = *playing.clip;
    const AnimatorState& state = controller->states[static_cast<size_t>(playing.state)];
    float length = clip.duration;
    float t = playing.time;
    if (length > 0.0f) {
        // At 5 seconds a 2 second clip is sampled at 1 if it loops, and at its last key time, 2,
        // if it does not.
        t = state.loop ? std::fmod(t, length) : std::min(t, length);
    }
    const std::vector<int>& channelSlots = bindings[static_cast<size_t>(playing.binding)].channelSlots;
    for (size_t c = 0; c < clip.channels.size() && c < channelSlots.size(); ++c) {
        int slot = channelSlots[c];
        if (slot < 0) {
            continue;
        }
        const AnimationChannel& channel = clip.channels[c];
        glm::vec4 value = AnimationClip::Sample(channel, t);
        Pose& target = pose[static_cast<size_t>(slot)];
        switch (channel.path) {
        case AnimationPath::Translation:
            target.t = glm::vec3(value);
            break;
        case AnimationPath::Rotation:
            target.r = AnimationClip::ToQuat(value);
            break;
        case AnimationPath::Scale:
            target.s = glm::vec3(value);
            break;
        }
    }
}

void Animator::WritePose() {
    for (size_t i = 0; i < slots.size(); ++i) {
        // Starting from rest keeps a node that only another clip animates from staying in that
        // clip's last pose.
        poseA[i] = Pose{slots[i].restT, slots[i].restR, slots[i].restS};
    }
    SamplePose(current, poseA);
    if (fade.active && fade.duration > 0.0f) {
        for (size_t i = 0; i < slots.size(); ++i) {
            poseB[i] = Pose{slots[i].restT, slots[i].restR, slots[i].restS};
        }
        SamplePose(fade.from, poseB);
        // The weight of the current state: 0.1 seconds into a 0.4 second fade gives 0.25, so three
        // quarters of the pose still come from the old state.
        float w = std::clamp(fade.elapsed / fade.duration, 0.0f, 1.0f);
        for (size_t i = 0; i < slots.size(); ++i) {
            poseA[i].t = glm::mix(poseB[i].t, poseA[i].t, w);
            poseA[i].r = glm::slerp(poseB[i].r, poseA[i].r, w);
            poseA[i].s = glm::mix(poseB[i].s, poseA[i].s, w);
        }
    }
    for (size_t i = 0; i < slots.size(); ++i) {
        Slot& slot = slots[i];
        GameObject* target = slot.target.Get();
        if (target == nullptr) {
            continue;
        }
        Transform& transform = target->GetTransform();
        const Pose& pose = poseA[i];
        if (!slot.self) {
            transform.SetLocalPosition(pose.t);
            transform.SetLocalRotation(pose.r);
            transform.SetLocalScale(pose.s);
            continue;
        }
        // This object: the clip moves it relative to its rest pose, on top of where the game put it.
        if (!slot.wrote || !SameVec(transform.LocalPosition(), slot.wroteT) ||
            !SameQuat(transform.LocalRotation(), slot.wroteR) ||
            !SameVec(transform.LocalScale(), slot.wroteS)) {
            // Something else placed the object since the last write, so its present transform
            // becomes the new base. With base 10 and a clip offset of 2 the object is at 12; if
            // the game then sets 20, the result is 22. An untouched 12 keeps base 10, otherwise
            // the offset would add up every frame.
            slot.baseT = transform.LocalPosition();
            slot.baseR = transform.LocalRotation();
            slot.baseS = transform.LocalScale();
        }
        transform.SetLocalPosition(slot.baseT + (pose.t - slot.restT));
        // The clip's turn away from rest is applied in the object's own axes, after the base
        // rotation. Scale works as a ratio: rest 2 and pose 3 make the base 1.5 times as large.
        transform.SetLocalRotation(slot.baseR * glm::inverse(slot.restR) * pose.r);
        transform.SetLocalScale(slot.baseS * SafeDivide(pose.s, slot.restS));
        // Read back rather than copied from the computed values, so that the exact comparison
        // above still holds if the transform stores them slightly differently.
        slot.wroteT = transform.LocalPosition();
        slot.wroteR = transform.LocalRotation();
        slot.wroteS = transform.LocalScale();
        slot.wrote = true;
    }
}

void Animator::Update(float seconds) {
    if (!controller || controller->states.empty()) {
        // With nothing to react to them, triggers are dropped so they do not fire when a
        // controller arrives later.
        triggers.clear();
        return;
    }
    if (!bound) {
        Bind();
    }
    if (current.state < 0) {
        int start = controller->StateIndex(controller->defaultState);
        Enter(start >= 0 ? start : 0, 0.0f);
    }
    // Triggers seen by this update are dropped after it; those that event handlers set now wait for the next.
    std::set<std::string, std::less<>> seen;
    if (!triggers.empty()) {
        seen = triggers;
    }
    // Cleared before transitions and events run, so a trigger set by an event handler marks the
    // animator again and asks for another frame.
    changed = false;
    const int stateBefore = current.state;
    const float timeBefore = current.time;
    const bool took = EvaluateTransitions();
    // Held at the end of a clip that does not loop, with nothing new: the pose stays as it is.
    const auto& entry = controller->states[static_cast<size_t>(current.state)];
    // A loop that is all that moves comes to rest at the end of its lap (where it joins its start, so the
    // pose does not jump) and holds there until the world wakes it; then it goes on from that pose.
    const bool ambient = entry.loop && !took && current.state == stateBefore && !fade.active && seen.empty();
    if (ambient && World::HasCurrent() && World::Current().AmbientResting()) {
        if (ambientHeld) {
            // Nothing is lost by leaving early: the ambient test already requires that no trigger
            // is waiting and no fade is running.
            return;
        }
        const float length = ClipLength(current);
        const float rate = entry.speed * speed;
        if (length > 0.0f && rate > 0.0f) {
            const float lapEnd = (std::floor(current.time / length) + 1.0f) * length;
            if (current.time + seconds * rate >= lapEnd) {
                // Shortens the step to land on the lap's end. With a 2 second clip at 5.9, rate 1
                // and a step of 0.25, the lap ends at 6, so only 0.1 is played and the next
                // updates hold.
                seconds = (lapEnd - current.time) / rate;
                ambientHeld = true;
            }
        }
    } else {
        ambientHeld = false;
    }
    // Uses the time before this step, so the update that first reaches the end still counts as
    // moving and gets its last pose shown; the following one comes to rest.
    resting = !took && current.state == stateBefore && !fade.active && seen.empty() && !entry.loop &&
              timeBefore >= ClipLength(current);
    Advance(current, seconds, true);
    // An event handler may have destroyed the animator, in which case the pose must not be
    // written.
    if (IsDestroying()) {
        return;
    }
    if (fade.active) {
        // The old state keeps moving while it fades, but silently. The fade itself runs in plain
        // seconds, unaffected by the speed of either state.
        Advance(fade.from, seconds, false);
        fade.elapsed += seconds;
    }
    WritePose();
    if (fade.active && fade.elapsed >= fade.duration) {
        // Ended only after the pose is written: at full weight that pose is entirely the new
        // state's, so dropping the old one causes no jump.
        fade = Fade();
    }
    for (const std::string& name : seen) {
        ResetTrigger(name);
    }
}

void Animator::DemandFrames(FrameDemand& demand) const {
    if (!controller || controller->states.empty()) {
        return;
    }
    // Comes before the resting checks, because a change made since the last update can wake an
    // animator that had settled.
    if (changed || current.state < 0) {
        return demand.Now("an animator's new state");
    }
    // In these cases another update would give the same pose. A fade still needs frames at speed
    // 0, since its progress does not depend on speed.
    if (resting || ambientHeld || (speed == 0.0f && !fade.active) ||
        (!unscaledTime && engine::Time::TimeScale() == 0.0f)) {
        return;
    }
    // A clip that loops for ever (an idle, waves) is ambient; one that ends is part of what happens.
    const auto& entry = controller->states[static_cast<size_t>(current.state)];
    std::string why =
        demand.Explaining() ? "an animation plays (" + Owner().Name() + ")" : "an animation plays";
    // A loop that is fading in has a visible end to reach, so it asks for frames like a clip that
    // ends.
    if (entry.loop && !fade.active) {
        demand.Ambient(why);
    } else {
        demand.Now(why);
    }
}

void Animator::OnLateUpdate() {
    // Unscaled time keeps this animator moving while the time scale is 0, which is why
    // DemandFrames checks the scale only for the others.
    Update(unscaledTime ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime());
}

} // namespace engine
