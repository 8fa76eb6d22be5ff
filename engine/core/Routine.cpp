/*
 * Holds the out-of-line parts of coroutine routines: ownership of the coroutine frame, errors that
 * escape the body, and the timed waits. A timed wait writes a resume condition and a wake time
 * into the promise, which the scheduler reads later. Awaiting another routine relies on the state
 * pointer that the scheduler puts into the promise before the first resume.
 */
#include "engine/core/Routine.h"

#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/World.h"

#include <exception>
#include <string>

namespace engine {

void Routine::promise_type::unhandled_exception() noexcept {
    std::string reason = "unknown error";
    try {
        // Rethrows the exception in flight so that the handlers below can sort it by type.
        throw;
    } catch (const std::exception& e) {
        reason = e.what();
    } catch (...) {
    }
    Log::Error("Routine stopped by an error: " + reason);
    done = true;
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle) {
            handle.destroy();
        }
        handle = other.handle;
        other.handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle) {
        handle.destroy();
    }
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    RoutineState* state = parent.promise().state;
    if (state == nullptr) {
        Log::Error("A routine awaited another routine without being started by a component.");
        // False means no suspension: the parent goes on at once, and the unstarted child is
        // destroyed with the awaiter.
        return false;
    }
    return World::Current().Routines().StartChild(*state, std::move(child));
}

bool RoutineHandle::IsRunning() const {
    auto locked = state.lock();
    return locked && !locked->Finished();
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    double deadline = World::Current().GetClock().GameTime() + seconds;
    h.promise().resumeWhen = [deadline] { return World::Current().GetClock().GameTime() >= deadline; };
    h.promise().wakeGameTime = deadline;
    h.promise().wakeRealTime = -1.0;
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const {
    double deadline = World::Current().GetClock().RealTime() + seconds;
    h.promise().resumeWhen = [deadline] { return World::Current().GetClock().RealTime() >= deadline; };
    h.promise().wakeRealTime = deadline;
    // Must be cleared: DemandFrames looks at the game time first, so a deadline left by an earlier
    // WaitSeconds would hide this one.
    h.promise().wakeGameTime = -1.0;
}

} // namespace engine
