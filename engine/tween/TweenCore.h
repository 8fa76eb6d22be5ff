// The state of one running tween, without its value type: timing (delay, duration, loops), easing, its clock,
// the objects it lives by, and its callbacks. Owned by the TweenManager (shared ownership only so that Tween
// handles can hold it weakly); game code reaches it through a Tween handle. ValueTween<T> adds the value.
//
// One tween's life: created -> (delay) -> started: the start value is read, OnStart runs -> every tick the
// eased value is applied and OnUpdate runs -> the end value is applied exactly, OnComplete runs -> done.
// Killed (or its target deleted) at any point: done at once, where it stands, without callbacks.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

#include <functional>

namespace engine {

enum class LoopType {
    Restart, // every loop runs start -> end
    Yoyo,    // odd loops run back, end -> start
};

class TweenCore {
public:
    // Loops of -1 repeat for ever.
    static constexpr int INFINITE_LOOPS = -1;
    // Time slack when deciding that a tween has run its whole length: sums of frame times drift by far less,
    // and a tween of 1 s must end on the 60th frame at 60 frames per second, not the 61st.
    static constexpr double TIME_EPSILON = 1e-6;

    TweenCore(double gameNow, double realNow, float duration);
    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // Settings (a delay set after the tween started has no effect).
    void SetDelay(float seconds);
    void SetEase(Ease value) { ease = value; }
    void SetLoops(int count, LoopType type);
    void SetRealTime(bool value) { realTime = value; }
    void SetLife(Handle<Object> object, const void* targetKey);
    void SetLink(Handle<Object> object);
    void SetPaused(bool value) { paused = value; }
    void SetOnStart(std::function<void()> call) { onStart = std::move(call); }
    void SetOnUpdate(std::function<void()> call) { onUpdate = std::move(call); }
    void SetOnComplete(std::function<void()> call) { onComplete = std::move(call); }

    const void* Key() const { return key; }
    float Duration() const { return duration; }
    float Delay() const { return delay; }
    Ease GetEase() const { return ease; }
    int Loops() const { return loops; }
    bool IsRealTime() const { return realTime; }
    bool IsPaused() const { return paused; }
    bool HasStarted() const { return started; }
    // Not killed, not finished, and the objects it lives by still exist.
    bool IsAlive() const;

    // One frame: advances by the time its clock moved since the last call (or since it was made).
    void Advance(double gameNow, double realNow);
    // Jumps to the end: start (if it had not), end value, OnUpdate, OnComplete. A tween that loops for ever
    // ends where a whole number of loops leaves it: the end value for Restart, the start value for Yoyo.
    void Complete();
    // Stops where it stands, without callbacks.
    void Kill() { dead = true; }

protected:
    // Reads the start value when the tween starts (not when a from-value was given).
    virtual void CaptureStart() {}
    // Writes the value for the eased progress; Finish writes the exact start or end instead.
    virtual void ApplyProgress(float eased) {}
    virtual void ApplyExact(bool atStart) {}
    bool TargetsExist() const;

private:
    void Start();
    void Finish(bool atStart);
    static void Call(std::function<void()>& call);

    float duration;
    float delay = 0.0f;
    Ease ease = DEFAULT_EASE;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool realTime = false;
    bool paused = false;

    Handle<Object> life;
    Handle<Object> link;
    bool hasLife = false;
    bool hasLink = false;
    const void* key = nullptr;

    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;

    double lastGame;
    double lastReal;
    double delayElapsed = 0.0;
    double elapsed = 0.0;
    bool started = false;
    bool dead = false;
};

} // namespace engine
