// Calls scheduled to run once after a delay on behalf of a component ("in 2 seconds, judge the round").
// Owned by the World; a call whose component is gone is dropped.
#pragma once

#include "engine/core/Handle.h"

#include <functional>
#include <vector>

namespace engine {

class Component;
class FrameDemand;

class CallScheduler {
public:
    int Schedule(Component& owner, double seconds, std::function<void()> call, bool realTime);
    void Cancel(int id);
    void CancelAll(const Component* owner);
    bool HasAny(const Component* owner) const;
    void Tick(double gameTime, double realTime);
    // Each pending call asks for a frame when it falls due.
    void DemandFrames(FrameDemand& demand) const;

private:
    struct Entry {
        int id;
        Handle<Component> owner;
        const Component* ownerKey;
        double due;
        bool realTime;
        std::function<void()> call;
        bool cancelled = false;
    };
    std::vector<Entry> entries;
    int nextId = 1;
};

} // namespace engine
