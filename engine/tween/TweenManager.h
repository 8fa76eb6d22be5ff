// The world's tweens: it owns every running tween and advances them once per frame, after OnUpdate
// (FramePhase::AfterUpdate), on game time (frozen while the time scale is 0) or real time. Game code makes
// tweens here and keeps Tween handles; it never owns a tween.
//
//   auto& tweens = TweenManager::Current();
//   tweens.Scale(GetTransform(), 0.5f, 0.5f).From(0.0f).SetEase(Ease::OutBack).SetDelay(delay);
//   tweens.KillAll(&bubble.GetTransform());
//
// Targets. A tween of a transform lives as long as its game object; a tween made with a TweenTarget lives as
// long as the target's object. When that object is deleted the tween is killed silently: no value written, no
// callback. KillAll / CompleteAll / IsTweening match the target's key: the Transform* for transform tweens,
// the object (or the key given to TweenTarget::Of) otherwise. Tweens made without a target live until they
// end or are killed.
//
// Timing. A tween advances by the time its clock moved since it was made, so one made during OnUpdate shows
// its start value in that frame and a 1 s tween at 60 frames per second ends 60 frames later. The start value
// of a "to" tween is read when it starts, after its delay. Tweens run after OnUpdate, so what they write wins
// over per-frame code that moves the same value. Callbacks may make, kill and complete tweens (of the same
// target too); a tween made by another tween's callback is first advanced in the next frame.
#pragma once

#include "engine/core/WorldService.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenOf.h"
#include "engine/tween/TweenTarget.h"
#include "engine/tween/ValueTween.h"

#include <concepts>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine {

class Transform;

class TweenManager final : public WorldService {
public:
    // The current world's tween manager (made on first use).
    static TweenManager& Current();

    void Tick(FramePhase phase) override;
    // Any live tween (a delay counts: it starts on its own) needs the next frame.
    void DemandFrames(FrameDemand& demand) const override;

    // The generic tween: any value of a target, through a getter and a setter. UI size, anchored position,
    // field of view, material colours ... are one-line helpers over this.
    template <class T>
    TweenOf<T> To(const TweenTarget& target, std::function<T()> get, std::function<void(const T&)> set,
                  std::type_identity_t<T> end, float duration);
    // The same without a target: lives until it ends or is killed (link it with SetLink when it touches
    // objects).
    template <class T>
    TweenOf<T> To(std::function<T()> get, std::function<void(const T&)> set, std::type_identity_t<T> end,
                  float duration);
    // Through an object's own accessors: To(camera, &Camera::FieldOfView,
    // &Camera::SetFieldOfView, 45.0f, 1.25f).
    template <class C, class Get, class Set>
    requires(std::derived_from<C, Object> || std::same_as<C, Transform>) &&
        std::invocable<Get, C&> auto To(C& object, Get getter, Set setter,
                                        std::decay_t<std::invoke_result_t<Get, C&>> end, float duration)
            -> TweenOf<std::decay_t<std::invoke_result_t<Get, C&>>>;
    // A plain number run from `from` to `to`, handed to `onValue` each frame (a counter label counting up).
    template <class T>
    TweenOf<T> Value(const TweenTarget& target, std::type_identity_t<T> from, std::type_identity_t<T> to,
                     float duration, std::function<void(const T&)> onValue);
    // The alpha of a colour (RGBA), leaving its red, green and blue as they are each frame.
    TweenOf<float> Alpha(const TweenTarget& target, std::function<glm::vec4()> getColor,
                         std::function<void(const glm::vec4&)> setColor, float end, float duration);

    // A tween of nothing: a wait of `duration` that runs its callbacks.
    Tween Timer(float duration);
    // Calls `call` once after `seconds` of game time, or of real time when `ignoreTimeScale`.
    Tween DelayedCall(float seconds, std::function<void()> call, bool ignoreTimeScale = false);

    // Transforms. Rotations take Euler angles in degrees (Transform's Y-X-Z order) or a quaternion and turn
    // the short way round. The single-axis moves and scales write only their axis, so they combine with
    // others.
    TweenOf<glm::vec3> Move(Transform& transform, const glm::vec3& end, float duration);
    TweenOf<float> MoveX(Transform& transform, float end, float duration);
    TweenOf<float> MoveY(Transform& transform, float end, float duration);
    TweenOf<float> MoveZ(Transform& transform, float end, float duration);
    TweenOf<glm::vec3> MoveLocal(Transform& transform, const glm::vec3& end, float duration);
    TweenOf<float> MoveLocalX(Transform& transform, float end, float duration);
    TweenOf<float> MoveLocalY(Transform& transform, float end, float duration);
    TweenOf<float> MoveLocalZ(Transform& transform, float end, float duration);
    TweenOf<glm::quat> Rotate(Transform& transform, const glm::vec3& eulerDegrees, float duration);
    TweenOf<glm::quat> Rotate(Transform& transform, const glm::quat& end, float duration);
    TweenOf<glm::quat> RotateLocal(Transform& transform, const glm::vec3& eulerDegrees, float duration);
    TweenOf<glm::quat> RotateLocal(Transform& transform, const glm::quat& end, float duration);
    TweenOf<glm::vec3> Scale(Transform& transform, const glm::vec3& end, float duration);
    TweenOf<glm::vec3> Scale(Transform& transform, float uniformEnd, float duration);
    TweenOf<float> ScaleX(Transform& transform, float end, float duration);
    TweenOf<float> ScaleY(Transform& transform, float end, float duration);
    TweenOf<float> ScaleZ(Transform& transform, float end, float duration);

    // Every tween of the target: killed where it stands, or completed (end values, completion callbacks) when
    // `complete`. Returns how many there were.
    int KillAll(const void* target, bool complete = false);
    int CompleteAll(const void* target) { return KillAll(target, true); }
    bool IsTweening(const void* target) const;
    // Kills every tween, without callbacks.
    void Clear();
    size_t ActiveCount() const;

private:
    template <class T> TweenOf<T> Add(std::shared_ptr<ValueTween<T>> tween, const TweenTarget* target);
    Tween AddCore(std::shared_ptr<TweenCore> tween, const TweenTarget* target);
    static double GameNow();
    static double RealNow();

    std::vector<std::shared_ptr<TweenCore>> tweens;
};

template <class T>
TweenOf<T> TweenManager::Add(std::shared_ptr<ValueTween<T>> tween, const TweenTarget* target) {
    AddCore(tween, target);
    return TweenOf<T>(tween);
}

template <class T>
TweenOf<T> TweenManager::To(const TweenTarget& target, std::function<T()> get,
                            std::function<void(const T&)> set, std::type_identity_t<T> end, float duration) {
    return Add(std::make_shared<ValueTween<T>>(GameNow(), RealNow(), std::move(get), std::move(set),
                                               std::move(end), duration),
               &target);
}

template <class T>
TweenOf<T> TweenManager::To(std::function<T()> get, std::function<void(const T&)> set,
                            std::type_identity_t<T> end, float duration) {
    return Add(std::make_shared<ValueTween<T>>(GameNow(), RealNow(), std::move(get), std::move(set),
                                               std::move(end), duration),
               nullptr);
}

template <class C, class Get, class Set>
requires(std::derived_from<C, Object> || std::same_as<C, Transform>) &&
    std::invocable<Get, C&> auto TweenManager::To(C& object, Get getter, Set setter,
                                                  std::decay_t<std::invoke_result_t<Get, C&>> end,
                                                  float duration)
        -> TweenOf<std::decay_t<std::invoke_result_t<Get, C&>>> {
    using T = std::decay_t<std::invoke_result_t<Get, C&>>;
    C* at = &object; // only called while the target lives
    return To<T>(
        TweenTarget::Of(object), [at, getter] { return static_cast<T>(std::invoke(getter, *at)); },
        [at, setter](const T& value) { std::invoke(setter, *at, value); }, std::move(end), duration);
}

template <class T>
TweenOf<T> TweenManager::Value(const TweenTarget& target, std::type_identity_t<T> from,
                               std::type_identity_t<T> to, float duration,
                               std::function<void(const T&)> onValue) {
    auto tween = To<T>(
        target, [from] { return from; }, std::move(onValue), std::move(to), duration);
    tween.From(from);
    return tween;
}

} // namespace engine
