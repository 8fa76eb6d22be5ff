/*
 * Keeps started routines in one list and steps them frame by frame. Start and StartChild both go
 * through Add, which takes over the coroutine frame, and Step, which resumes it up to its next
 * wait. Tick then visits the list, resumes entries whose wait is over and drops finished ones.
 * Stopping only marks a routine that is executing at that moment, and Step destroys its frame once
 * control is back.
 */
#include "engine/core/RoutineScheduler.h"

#include "engine/core/Component.h"
#include "engine/core/FrameDemand.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

RoutineState::~RoutineState() {
    if (frame) {
        frame.destroy();
    }
}

std::shared_ptr<RoutineState> RoutineScheduler::Add(Component& owner, Routine routine) {
    auto state = std::make_shared<RoutineState>();
    state->owner = Handle<Component>(&owner);
    state->ownerKey = &owner;
    state->frame = routine.Release();
    // ChildAwaiter finds the awaiting routine through this pointer, so it must be set before the
    // first resume.
    state->frame.promise().state = state.get();
    routines.push_back(state);
    return state;
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    if (!routine.Valid()) {
        return RoutineHandle();
    }
    auto state = Add(owner, std::move(routine));
    Step(*state);
    return RoutineHandle(state);
}

bool RoutineScheduler::StartChild(RoutineState& parent, Routine child) {
    Component* owner = parent.owner.Get();
    // A stopped parent may still be executing its last step; it must not start new children then.
    if (owner == nullptr || parent.stopped) {
        return false;
    }
    auto state = Add(*owner, std::move(child));
    Step(*state);
    if (state->Finished()) {
        return false; // the child ended in its first step: the parent goes on at once
    }
    parent.child = state;
    // From here the child decides when the parent goes on, so no condition of its own may remain.
    parent.frame.promise().resumeWhen = nullptr;
    return true;
}

void RoutineScheduler::Step(RoutineState& state) {
    state.running = true;
    state.frame.resume();
    state.running = false;
    // Tick skips an entry until the frame count has passed this number: one suspended in frame 7
    // is looked at again in frame 8 at the earliest.
    state.suspendedAtFrame = World::Current().GetClock().FrameCount();
    if (state.stopped && state.frame) {
        state.frame.destroy();
        state.frame = {};
    }
}

void RoutineScheduler::Tick() {
    const unsigned long long frame = World::Current().GetClock().FrameCount();
    // Entries added while ticking are not visited this frame; copying the pointer keeps an entry alive for
    // its step.
    const size_t count = routines.size();
    for (size_t i = 0; i < count; ++i) {
        // Reached by index because a step can start routines, and the added entries may reallocate
        // the vector.
        std::shared_ptr<RoutineState> state = routines[i];
        if (state->Finished()) {
            continue;
        }
        if (!state->owner) {
            StopState(*state);
            continue;
        }
        if (state->suspendedAtFrame >= frame) {
            continue;
        }
        if (state->child) {
            // A child sits behind its parent in the list, so when its own visit ends it, the
            // parent sees that in the next tick. The parent's pointer keeps the finished state
            // readable after the list has dropped it.
            if (!state->child->Finished()) {
                continue;
            }
            state->child.reset();
            Step(*state);
            continue;
        }
        auto& promise = state->frame.promise();
        if (!promise.resumeWhen || promise.resumeWhen()) {
            promise.resumeWhen = nullptr;
            Step(*state);
        }
    }
    // An entry still inside its resume is kept, as Step has yet to write to its state.
    std::erase_if(routines,
                  [](const std::shared_ptr<RoutineState>& s) { return s->Finished() && !s->running; });
}

void RoutineScheduler::StopState(RoutineState& state) {
    state.stopped = true;
    // Works down the chain of awaited routines first, so the innermost suspended frame is
    // destroyed before the one awaiting it.
    if (state.child) {
        StopState(*state.child);
    }
    if (!state.running && state.frame) {
        state.frame.destroy();
        state.frame = {};
    }
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineState>& state) {
    if (state) {
        StopState(*state);
    }
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (auto& state : routines) {
        // Compares addresses only, so the owner itself need not be usable any more.
        if (state->ownerKey == owner) {
            StopState(*state);
        }
    }
}

void RoutineScheduler::DemandFrames(FrameDemand& demand) const {
    for (const auto& state : routines) {
        if (state->Finished() || state->child) {
            continue; // a parent goes on when its child ends, and the child is in the list itself
        }
        if (!state->owner) {
            demand.Now("a routine whose owner is gone"); // stopped at the next tick
            continue;
        }
        const auto& promise = state->frame.promise();
        // A negative time means unset. With a wake game time of 12.5 the routine asks for a frame
        // at 12.5; with both at -1 it asks for one now.
        if (promise.wakeGameTime >= 0.0) {
            demand.AtGameTime(promise.wakeGameTime, "a routine waiting on game time");
        } else if (promise.wakeRealTime >= 0.0) {
            demand.AtRealTime(promise.wakeRealTime, "a routine waiting on real time");
        } else {
            demand.Now(promise.resumeWhen ? "a routine waiting on a condition" : "a routine waiting a frame");
        }
        if (demand.Settled()) {
            return;
        }
    }
}

} // namespace engine
