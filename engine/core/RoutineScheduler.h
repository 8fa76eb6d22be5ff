// Runs every live routine of the world. Owned by the World; components reach it through StartRoutine.
// Entries are resumed once per frame when their wait is over; a routine whose owner is destroyed, or that was
// stopped, has its coroutine frame destroyed at a point where it is not running.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

#include <memory>
#include <vector>

namespace engine {

class Component;
class FrameDemand;

struct RoutineState {
    Handle<Component> owner;
    Component* ownerKey = nullptr; // identity for StopAll; never dereferenced
    Routine::Handle frame;
    unsigned long long suspendedAtFrame = 0;
    bool running = false;
    bool stopped = false;
    std::shared_ptr<RoutineState> child; // the routine this one awaits, if any
    bool Finished() const { return stopped || !frame || frame.promise().done; }
    ~RoutineState();
};

class RoutineScheduler {
public:
    RoutineHandle Start(Component& owner, Routine routine);
    // Starts `child` for the routine `parent` and returns true when the child is still running after its
    // first step.
    bool StartChild(RoutineState& parent, Routine child);
    void Tick();
    void Stop(const std::shared_ptr<RoutineState>& state);
    void StopAll(const Component* owner);
    size_t Count() const { return routines.size(); }
    // Timed waits ask for a frame when they end; a routine that waits for the next frame or a condition asks
    // for every frame.
    void DemandFrames(FrameDemand& demand) const;

private:
    std::shared_ptr<RoutineState> Add(Component& owner, Routine routine);
    void Step(RoutineState& state);
    void StopState(RoutineState& state);

    std::vector<std::shared_ptr<RoutineState>> routines;
};

} // namespace engine
