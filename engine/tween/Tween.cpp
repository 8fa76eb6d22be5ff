/*
 * Forwards each call on a handle to the TweenCore it weakly refers to. Settings and queries go
 * through Lock, which treats a finished, killed or orphaned core like a vanished one, so they then
 * do nothing or answer false.
 */
#include "engine/tween/Tween.h"

namespace engine {

std::shared_ptr<TweenCore> Tween::Lock() const {
    auto locked = core.lock();
    // The core can outlive its tween until the manager drops it, so a successful lock alone does
    // not mean it still runs.
    return locked && locked->IsAlive() ? locked : nullptr;
}

bool Tween::IsActive() const {
    return Lock() != nullptr;
}

bool Tween::IsPlaying() const {
    auto locked = Lock();
    return locked && !locked->IsPaused();
}

bool Tween::HasStarted() const {
    auto locked = Lock();
    return locked && locked->HasStarted();
}

Tween& Tween::SetDelay(float seconds) {
    if (auto locked = Lock()) {
        locked->SetDelay(seconds);
    }
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto locked = Lock()) {
        locked->SetEase(ease);
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto locked = Lock()) {
        locked->SetLoops(loops, type);
    }
    return *this;
}

Tween& Tween::SetRealTime(bool realTime) {
    if (auto locked = Lock()) {
        locked->SetRealTime(realTime);
    }
    return *this;
}

Tween& Tween::SetLink(Object& owner) {
    if (auto locked = Lock()) {
        // A core holds one link: a second call replaces the first.
        locked->SetLink(Handle<Object>(&owner));
    }
    return *this;
}

Tween& Tween::OnStart(std::function<void()> call) {
    if (auto locked = Lock()) {
        locked->SetOnStart(std::move(call));
    }
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> call) {
    if (auto locked = Lock()) {
        locked->SetOnUpdate(std::move(call));
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> call) {
    if (auto locked = Lock()) {
        locked->SetOnComplete(std::move(call));
    }
    return *this;
}

void Tween::Kill(bool complete) {
    if (auto locked = core.lock()) {
        if (complete) {
            locked->Complete();
        }
        // Still needed after Complete, which can return without marking the core dead when a
        // callback deletes the target.
        locked->Kill();
    }
}

void Tween::Complete() {
    if (auto locked = core.lock()) {
        locked->Complete();
    }
}

void Tween::Pause() {
    if (auto locked = Lock()) {
        // The core's clocks keep up while paused, so resuming does not jump ahead.
        locked->SetPaused(true);
    }
}

void Tween::Play() {
    if (auto locked = Lock()) {
        locked->SetPaused(false);
    }
}

} // namespace engine
