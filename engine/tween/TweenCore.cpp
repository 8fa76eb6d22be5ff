#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>

namespace engine {

TweenCore::TweenCore(double gameNow, double realNow, float seconds)
    : duration(std::max(0.0f, seconds)), lastGame(gameNow), lastReal(realNow) {}

void TweenCore::SetDelay(float seconds) {
    if (!started) {
        delay = std::max(0.0f, seconds);
    }
}

void TweenCore::SetLoops(int count, LoopType type) {
    loops = count < 0 ? INFINITE_LOOPS : std::max(1, count);
    loopType = type;
}

void TweenCore::SetLife(Handle<Object> object, const void* targetKey) {
    life = std::move(object);
    hasLife = static_cast<bool>(life);
    key = targetKey;
}

void TweenCore::SetLink(Handle<Object> object) {
    link = std::move(object);
    hasLink = true; // a link to an object that is already gone kills the tween at its next step
}

bool TweenCore::TargetsExist() const {
    return (!hasLife || life) && (!hasLink || link);
}

bool TweenCore::IsAlive() const {
    return !dead && TargetsExist();
}

// The callback is moved out while it runs: it may replace itself (OnComplete(...) from inside OnComplete).
void TweenCore::Call(std::function<void()>& call) {
    if (!call) {
        return;
    }
    std::function<void()> running = std::move(call);
    call = nullptr;
    running();
    if (!call) {
        call = std::move(running);
    }
}

void TweenCore::Start() {
    started = true;
    CaptureStart();
    Call(onStart);
}

void TweenCore::Advance(double gameNow, double realNow) {
    double step = realTime ? realNow - lastReal : gameNow - lastGame;
    lastGame = gameNow;
    lastReal = realNow;
    if (dead) {
        return;
    }
    if (!TargetsExist()) {
        dead = true;
        return;
    }
    if (paused) {
        return;
    }
    step = std::max(0.0, step);
    if (!started) {
        delayElapsed += step;
        if (delayElapsed + TIME_EPSILON < delay) {
            return;
        }
        step = std::max(0.0, delayElapsed - delay); // the part of this frame after the delay ran out
        Start();
        if (!IsAlive()) {
            return;
        }
    }
    elapsed += step;

    double total = static_cast<double>(duration) * loops;
    if (duration <= 0.0f || (loops != INFINITE_LOOPS && elapsed + TIME_EPSILON >= total)) {
        int lastLoop = loops == INFINITE_LOOPS ? 0 : loops - 1;
        Finish(loopType == LoopType::Yoyo && lastLoop % 2 == 1);
        return;
    }
    double cycles = elapsed / duration;
    double loop = std::floor(cycles);
    auto progress = static_cast<float>(cycles - loop);
    if (loopType == LoopType::Yoyo && std::fmod(loop, 2.0) >= 1.0) {
        progress = 1.0f - progress;
    }
    ApplyProgress(ApplyEase(ease, progress));
    Call(onUpdate);
}

void TweenCore::Complete() {
    if (dead) {
        return;
    }
    if (!TargetsExist()) {
        dead = true;
        return;
    }
    if (!started) {
        Start();
        if (!IsAlive()) {
            return;
        }
    }
    bool atStart = loopType == LoopType::Yoyo && (loops == INFINITE_LOOPS || (loops - 1) % 2 == 1);
    Finish(atStart);
}

void TweenCore::Finish(bool atStart) {
    ApplyExact(atStart);
    Call(onUpdate);
    if (!IsAlive()) {
        return; // OnUpdate killed it or destroyed the target
    }
    // Done before OnComplete runs, so that the callback may start, kill or complete tweens of the same target
    // without meeting this one again.
    dead = true;
    std::function<void()> done = std::move(onComplete);
    onComplete = nullptr;
    if (done) {
        done();
    }
}

} // namespace engine
