// A handle to a tween: a weak reference that stays safe to use after the tween ended (it then does nothing
// and reads as inactive). Returned by the TweenManager's factories; the settings return the handle so they
// chain:
//
//   tweens.Scale(button.GetTransform(), 1.0f,
//   0.5f).From(0.0f).SetEase(Ease::OutBack).SetDelay(1.0f).OnComplete([this] { ... });
//
// TweenOf<T> (TweenOf.h) adds the from-values of a tween of one value type.
#pragma once

#include "engine/core/Object.h"
#include "engine/tween/TweenCore.h"

#include <functional>
#include <memory>

namespace engine {

class Tween {
public:
    Tween() = default;
    explicit Tween(std::weak_ptr<TweenCore> core) : core(std::move(core)) {}

    // Neither finished nor killed, and its target still exists.
    bool IsActive() const;
    // Active and not paused (a tween waiting out its delay is playing).
    bool IsPlaying() const;
    // Past its delay: the start value was read and OnStart ran.
    bool HasStarted() const;

    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    // `loops` of -1 repeats for ever; 0 and 1 both play once.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Runs on real time, unaffected by the time scale (popups over a frozen game).
    Tween& SetRealTime(bool realTime = true);
    // Also kills the tween when `owner` is deleted (a delayed call that touches a component).
    Tween& SetLink(Object& owner);
    Tween& OnStart(std::function<void()> call);
    Tween& OnUpdate(std::function<void()> call);
    Tween& OnComplete(std::function<void()> call);

    // Kill(false) stops where it stands without callbacks; Kill(true) completes it first.
    void Kill(bool complete = false);
    void Complete();
    void Pause();
    void Play();

    // Forgets the tween (the tween itself runs on).
    void Reset() { core.reset(); }

protected:
    std::shared_ptr<TweenCore> Lock() const;
    std::weak_ptr<TweenCore> core;
};

} // namespace engine
