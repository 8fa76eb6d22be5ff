/*
 * Creates tweens, owns them in one list and advances them once the update phase is over. The
 * factories pair a getter with a setter for a property of a target, and AddCore puts the resulting
 * core in the list and hands back a weak handle. Killing only marks a core dead; Tick is what
 * removes it from the list. That lets callbacks kill or add tweens while the list is being walked.
 */
#include "engine/tween/TweenManager.h"

#include "engine/core/FrameDemand.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

TweenManager& TweenManager::Current() {
    return World::Current().Service<TweenManager>();
}

// Reads 0 without a current world. A new core is given both times, because it may be switched to
// real time after it was made.
double TweenManager::GameNow() {
    return World::HasCurrent() ? World::Current().GetClock().GameTime() : 0.0;
}
double TweenManager::RealNow() {
    return World::HasCurrent() ? World::Current().GetClock().RealTime() : 0.0;
}

Tween TweenManager::AddCore(std::shared_ptr<TweenCore> tween, const TweenTarget* target) {
    // Without an object or a key the tween is bound to nothing: it runs until it finishes or is
    // killed through its handle, its link or Clear.
    if (target != nullptr && (target->life || target->key != nullptr)) {
        tween->SetLife(target->life, target->key);
    }
    tweens.push_back(tween);
    return Tween(tween);
}

void TweenManager::Tick(FramePhase phase) {
    if (phase != FramePhase::AfterUpdate) {
        return;
    }
    // Read once before the loop, so all tweens of this pass advance to the same moment even if
    // callbacks take long.
    double game = GameNow();
    double real = RealNow();
    // Callbacks may add tweens: those wait for the next frame. Hold each tween while it runs, the list may
    // grow.
    size_t count = tweens.size();
    // An index, because adding a tween can reallocate the list and would invalidate iterators.
    // With three tweens, one added by the second lands at index 3 and is not reached in this pass.
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<TweenCore> tween = tweens[i];
        tween->Advance(game, real);
    }
    // Also sweeps out tweens that were killed since the last pass.
    std::erase_if(tweens, [](const std::shared_ptr<TweenCore>& tween) { return !tween->IsAlive(); });
}

void TweenManager::DemandFrames(FrameDemand& demand) const {
    // Tests the list itself, so paused tweens count, and a killed one keeps asking for frames
    // until Tick has removed it.
    if (!tweens.empty()) {
        demand.Now("a tween runs");
    }
}

Tween TweenManager::Timer(float duration) {
    // A bare TweenCore writes no value, leaving just timing and callbacks. It has no key either,
    // so KillAll cannot find it.
    return AddCore(std::make_shared<TweenCore>(GameNow(), RealNow(), duration), nullptr);
}

// The wait is the timer's duration, not its delay. Even with 0 seconds the call runs in a later
// Tick, not from inside this function. If it touches an object that may be deleted, use SetLink on
// the returned handle.
Tween TweenManager::DelayedCall(float seconds, std::function<void()> call, bool ignoreTimeScale) {
    Tween tween = Timer(seconds);
    tween.SetRealTime(ignoreTimeScale).OnComplete(std::move(call));
    return tween;
}

TweenOf<float> TweenManager::Alpha(const TweenTarget& target, std::function<glm::vec4()> getColor,
                                   std::function<void(const glm::vec4&)> setColor, float end,
                                   float duration) {
    return To<float>(
        target, [getColor] { return getColor().w; },
        [getColor, setColor](const float& alpha) {
            // The colour is read afresh at each step, so red, green and blue changed by other code
            // during the fade are kept.
            glm::vec4 color = getColor();
            color.w = alpha; // GLM_FORCE_XYZW_ONLY: w is alpha
            setColor(color);
        },
        end, duration);
}

namespace {
// One axis of a vector, written back into the vector as it is at that moment.
template <int AXIS> std::function<void(const float&)> AxisSetter(Transform* t, bool local) {
    // The pointer is captured raw, so the transform has to exist whenever the setter runs; the
    // callers pass the transform as the tween's target for that.
    return [t, local](const float& value) {
        glm::vec3 position = local ? t->LocalPosition() : t->Position();
        // Replacing one component of the current vector lets tweens of different axes share a
        // transform: writing x = 3 into (1, 2, 0) gives (3, 2, 0), whatever moves y.
        position[AXIS] = value;
        local ? t->SetLocalPosition(position) : t->SetPosition(position);
    };
}
template <int AXIS> std::function<float()> AxisGetter(Transform* t, bool local) {
    return [t, local] { return (local ? t->LocalPosition() : t->Position())[AXIS]; };
}
template <int AXIS> std::function<void(const float&)> ScaleSetter(Transform* t) {
    return [t](const float& value) {
        glm::vec3 scale = t->LocalScale();
        scale[AXIS] = value;
        t->SetLocalScale(scale);
    };
}
} // namespace

TweenOf<glm::vec3> TweenManager::Move(Transform& transform, const glm::vec3& end, float duration) {
    // The lambdas capture this pointer by value; capturing the transform itself by value would
    // copy it.
    Transform* t = &transform;
    return To<glm::vec3>(
        TweenTarget::Of(transform), [t] { return t->Position(); },
        [t](const glm::vec3& value) { t->SetPosition(value); }, end, duration);
}

TweenOf<float> TweenManager::MoveX(Transform& transform, float end, float duration) {
    // Getter and setter must get the same axis and the same flag, or the start value would be read
    // from one coordinate and written to another.
    return To<float>(TweenTarget::Of(transform), AxisGetter<0>(&transform, false),
                     AxisSetter<0>(&transform, false), end, duration);
}

TweenOf<float> TweenManager::MoveY(Transform& transform, float end, float duration) {
    return To<float>(TweenTarget::Of(transform), AxisGetter<1>(&transform, false),
                     AxisSetter<1>(&transform, false), end, duration);
}

TweenOf<float> TweenManager::MoveZ(Transform& transform, float end, float duration) {
    return To<float>(TweenTarget::Of(transform), AxisGetter<2>(&transform, false),
                     AxisSetter<2>(&transform, false), end, duration);
}

TweenOf<glm::vec3> TweenManager::MoveLocal(Transform& transform, const glm::vec3& end, float duration) {
    return To(transform, &Transform::LocalPosition, &Transform::SetLocalPosition, end, duration);
}

TweenOf<float> TweenManager::MoveLocalX(Transform& transform, float end, float duration) {
    return To<float>(TweenTarget::Of(transform), AxisGetter<0>(&transform, true),
                     AxisSetter<0>(&transform, true), end, duration);
}

TweenOf<float> TweenManager::MoveLocalY(Transform& transform, float end, float duration) {
    return To<float>(TweenTarget::Of(transform), AxisGetter<1>(&transform, true),
                     AxisSetter<1>(&transform, true), end, duration);
}

TweenOf<float> TweenManager::MoveLocalZ(Transform& transform, float end, float duration) {
    return To<float>(TweenTarget::Of(transform), AxisGetter<2>(&transform, true),
                     AxisSetter<2>(&transform, true), end, duration);
}

TweenOf<glm::quat> TweenManager::Rotate(Transform& transform, const glm::vec3& eulerDegrees, float duration) {
    // The angles become a quaternion once, up front, and the blend takes the short way round: 270
    // degrees from rest turns 90 degrees backwards, and 360 degrees does not turn at all. Longer
    // turns have to be split into several tweens.
    return Rotate(transform, Transform::FromEuler(eulerDegrees), duration);
}

TweenOf<glm::quat> TweenManager::Rotate(Transform& transform, const glm::quat& end, float duration) {
    return To(transform, &Transform::Rotation, &Transform::SetRotation, end, duration);
}

TweenOf<glm::quat> TweenManager::RotateLocal(Transform& transform, const glm::vec3& eulerDegrees,
                                             float duration) {
    return RotateLocal(transform, Transform::FromEuler(eulerDegrees), duration);
}

TweenOf<glm::quat> TweenManager::RotateLocal(Transform& transform, const glm::quat& end, float duration) {
    return To(transform, &Transform::LocalRotation, &Transform::SetLocalRotation, end, duration);
}

TweenOf<glm::vec3> TweenManager::Scale(Transform& transform, const glm::vec3& end, float duration) {
    return To(transform, &Transform::LocalScale, &Transform::SetLocalScale, end, duration);
}

TweenOf<glm::vec3> TweenManager::Scale(Transform& transform, float uniformEnd, float duration) {
    // Only the end is uniform; each axis starts from its own scale. From (1, 2, 1) to 1, x and z
    // stay put while y shrinks.
    return Scale(transform, glm::vec3(uniformEnd), duration);
}

TweenOf<float> TweenManager::ScaleX(Transform& transform, float end, float duration) {
    Transform* t = &transform;
    // Writes x alone, so it can run beside ScaleY and ScaleZ, but a Scale tween on the same
    // transform would overwrite it or be overwritten.
    return To<float>(
        TweenTarget::Of(transform), [t] { return t->LocalScale().x; }, ScaleSetter<0>(t), end, duration);
}

TweenOf<float> TweenManager::ScaleY(Transform& transform, float end, float duration) {
    Transform* t = &transform;
    return To<float>(
        TweenTarget::Of(transform), [t] { return t->LocalScale().y; }, ScaleSetter<1>(t), end, duration);
}

TweenOf<float> TweenManager::ScaleZ(Transform& transform, float end, float duration) {
    Transform* t = &transform;
    return To<float>(
        TweenTarget::Of(transform), [t] { return t->LocalScale().z; }, ScaleSetter<2>(t), end, duration);
}

int TweenManager::KillAll(const void* target, bool complete) {
    // Timers carry a null key, so without this check a null target would match every one of them.
    if (target == nullptr) {
        return 0;
    }
    // Completion callbacks may start new tweens of the same target: only those that ran before are ended.
    std::vector<std::shared_ptr<TweenCore>> matching;
    for (const auto& tween : tweens) {
        if (tween->Key() == target && tween->IsAlive()) {
            matching.push_back(tween);
        }
    }
    // Completing one tween may end another in this list through its callback. Complete and Kill do
    // nothing on a dead core, and it still counts in the result.
    for (const auto& tween : matching) {
        if (complete) {
            tween->Complete();
        }
        tween->Kill();
    }
    return static_cast<int>(matching.size());
}

bool TweenManager::IsTweening(const void* target) const {
    // Tweens that are paused or waiting out a delay count as well.
    return target != nullptr && std::any_of(tweens.begin(), tweens.end(), [target](const auto& tween) {
               return tween->Key() == target && tween->IsAlive();
           });
}

void TweenManager::Clear() {
    for (const auto& tween : tweens) {
        // Entries are only marked, not erased, so this may be called from a callback while Tick
        // walks the list. No completion callbacks run.
        tween->Kill();
    }
}

size_t TweenManager::ActiveCount() const {
    // Counts living tweens, timers included, because the list can hold dead ones until the next
    // Tick.
    return static_cast<size_t>(
        std::count_if(tweens.begin(), tweens.end(), [](const auto& tween) { return tween->IsAlive(); }));
}

} // namespace engine
